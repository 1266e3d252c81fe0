#pragma once
// Telephone numbers as people write them: how many digits make one, what they are written
// with, and where a typed number stands in a display line.

#include <cstddef>
#include <optional>
#include <string_view>

#include "directory/query/readings.h"
#include "directory/query/spans.h"

namespace velmorin {

/// Fewest digits that make a word of digits and + - ( ) . a telephone number.
inline constexpr std::size_t MinNumberDigits = 5;
/// Digits of a local telephone number (3-2-2); a longer typed number ends with one.
inline constexpr std::size_t LocalNumberDigits = 7;
/// Most digits of a typed number (more are no telephone number), which bounds a number's walk.
inline constexpr std::size_t MaxNumberDigits = 64;
/// The characters a telephone number is written with besides its digits (blanks aside).
inline constexpr std::string_view NumberJoiners = "+-().";
/// Whether text begins, after one blank or none, with a currency word (СЎМ, СУМ, SO'M, SUM,
/// РУБ, in either case, any apostrophe, not followed by a letter): the digits just before it
/// are an amount, never a telephone number.
bool CurrencyFollows(std::string_view text);
/// The first telephone number of text from position from on that the typed number finds (its last
/// 7 digits the local number, or all of them a run of its whole groups): its first to last digit.
std::optional<Span> FindNumber(std::string_view text, const WordReadings& number, std::size_t from = 0);

}  // namespace velmorin

#pragma once
// One typo forgiven: which readings forgive one, and the tests of a text within one edit.

#include <cstddef>
#include <optional>
#include <string_view>

#include "directory/query/spans.h"

namespace velmorin {

/// Fewest letters of a reading in which one typo is forgiven.
inline constexpr std::size_t MinTypoWord = 5;
/// Whether one typo is forgiven in a reading: it has MinTypoWord characters or more, and is
/// not made only of digits, blanks and NumberJoiners, since a digit changed makes another
/// number (71-28 is not 71-24), not a misspelt one.
bool ForgivesTypo(std::string_view reading);
/// Whether a and b differ by at most one letter missing, extra or wrong, or two neighbours swapped.
bool WithinOneEdit(std::string_view a, std::string_view b);
/// Whether a text of pattern's length, one less or one more, starting at from (of which avail
/// bytes may be read) is within one edit of pattern; the same for one ending at to (avail bytes
/// before it). One pass over the bytes for all three lengths, as a lead tests its hits.
bool OneEditFrom(std::string_view pattern, const char* from, std::size_t avail);
bool OneEditTo(std::string_view pattern, const char* to, std::size_t avail);
/// The first place of text that holds pattern with at most one such typo; nullopt if none.
std::optional<Span> FindWithTypo(std::string_view text, std::string_view pattern);

}  // namespace velmorin

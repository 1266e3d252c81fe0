#pragma once
// The plain answer of the similar search, for the tests that check it: what the readings find
// when the words as typed find nothing, and what one typo finds when the readings find
// nothing either.

#include <string>
#include <string_view>
#include <vector>

#include "directory/query/readings.h"

namespace velmorin::testing {

/// Whether text holds word with at most one typo, told by trying every spelling of the word
/// with one letter left out, added, changed (to a letter of text) or two neighbours swapped.
bool HoldsWithTypo(std::string_view text, const std::string& word);

/// Whether one typo is forgiven in a reading: five characters or more, not all of them digits,
/// blanks and the joiners + - ( ) . of a number (a digit changed is another number).
bool TypoForgivenIn(const std::string& reading);

/// The display line with the digits of every amount as '#': a run of digits followed, after one
/// blank or none, by СЎМ, СУМ, SO'M, SUM or РУБ in either case (any apostrophe), no letter after
/// it; with it, the whole part before a fraction of one or two digits (3127128,50 СЎМ). An
/// amount is never a telephone number, so numbers are sought in this line.
std::string WithoutAmounts(std::string_view display);

/// The typo pass's rule: every word in one of the readings it takes, with one typo in one that
/// TypoForgivenIn, every number by its digits outside amounts.
bool HoldsWithTypos(std::string_view display, const Readings& readings);

/// The readings pass's rule: every word in one of its readings, every number by its digits
/// outside amounts; false for a blank query.
bool HoldsInReadings(std::string_view display, const Readings& readings);

/// The display lines of the finished records of a file (stored form, shift) that the similar
/// search sends, in file order, when nothing holds the query as typed: those every reading
/// holds, else those that hold it with a typo; none when neither pass would run.
std::vector<std::string> SimilarLines(std::string_view query, std::string_view file, unsigned char shift);

}  // namespace velmorin::testing

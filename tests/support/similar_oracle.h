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

/// The typo pass's rule: every word in one of the readings it takes, with one typo in one of
/// MinTypoWord letters or more, every number by its digits.
bool HoldsWithTypos(std::string_view display, const Readings& readings);

/// The display lines of the finished records of a file (stored form, shift) that the similar
/// search sends, in file order, when nothing holds the query as typed: those every reading
/// holds, else those that hold it with a typo; none when neither pass would run.
std::vector<std::string> SimilarLines(std::string_view query, std::string_view file, unsigned char shift);

}  // namespace velmorin::testing

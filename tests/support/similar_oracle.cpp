/*
 * Answers a similar search the slow and plain way, by trying spellings and scanning records one at
 * a time. SimilarLines turns the query into readings, goes over the file for the readings alone
 * and, if that finds nothing, again with typos allowed through HoldsWithTypos, which leaves the
 * longer words to HoldsWithTypo.
 */
#include "tests/support/similar_oracle.h"

#include <algorithm>

#include "directory/scan/typo_words.h"
#include "directory/text/codec.h"

namespace velmorin::testing {

bool HoldsWithTypo(std::string_view text, const std::string& word) {
  if (text.find(word) != std::string_view::npos) return true;
  // Only letters that occur in text are worth trying, since a spelling with any other letter could
  // not be found in it.
  std::string letters(text);
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  const auto in = [&](const std::string& spelling) { return text.find(spelling) != std::string_view::npos; };
  // i runs one past the last letter, so that a letter can also be added at the end; the other
  // edits check their own bounds.
  for (std::size_t i = 0; i <= word.size(); ++i) {
    if (i < word.size() && in(word.substr(0, i) + word.substr(i + 1))) return true;
    if (i + 1 < word.size()) {
      std::string swapped = word;
      std::swap(swapped[i], swapped[i + 1]);
      if (in(swapped)) return true;
    }
    for (char c : letters) {
      if (in(word.substr(0, i) + c + word.substr(i))) return true;
      if (i < word.size() && in(word.substr(0, i) + c + word.substr(i + 1))) return true;
    }
  }
  return false;
}

bool HoldsWithTypos(std::string_view display, const Readings& readings) {
  return std::all_of(readings.begin(), readings.end(), [&](const WordReadings& word) {
    if (!word.digits.empty()) return FindNumber(display, word).has_value();
    const auto texts = TypoReadings(word);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.size() >= MinTypoWord ? HoldsWithTypo(display, t) : display.find(t) != std::string_view::npos;
    });
  });
}

std::vector<std::string> SimilarLines(std::string_view query, std::string_view file, unsigned char shift) {
  const Readings readings = QueryReadings(query);
  std::vector<std::string> lines;
  // The pass without typos comes first, and any line it finds ends the loop, so the two kinds of
  // match are never mixed.
  for (const bool typos : {false, true}) {
    if (typos ? !MayHaveTypo(readings, shift) : !HasOtherReadings(readings, shift)) continue;
    // Bytes after the last separator are an unfinished record and are left out.
    for (std::size_t start = 0, end; (end = file.find('\0', start)) != std::string_view::npos; start = end + 1) {
      std::string display = DecodeRecord(file.substr(start, end - start), shift);
      if (typos ? HoldsWithTypos(display, readings) : IsSimilar(display, readings)) lines.push_back(std::move(display));
    }
    if (!lines.empty()) break;
  }
  return lines;
}

}  // namespace velmorin::testing

#include "directory/query/prepared_query.h"

#include <utility>

#include "directory/text/codepage.h"

namespace velmorin {

namespace {

// The readings of a query, read as far as the search needs them: empty when it has no word.
Readings SearchReadings(std::string_view upper, const std::vector<std::string>& words) {
  return words.empty() ? Readings() : ReadingsOf(upper, words, Deferred::Yes);
}

// What the words of a query given by its readings were typed as: each word's literal, a
// number's digits.
std::vector<std::string> LiteralWords(const Readings& readings) {
  std::vector<std::string> words;
  words.reserve(readings.size());
  for (const WordReadings& word : readings) words.push_back(word.digits.empty() ? word.texts.front() : word.digits);
  return words;
}

}  // namespace

PreparedQuery::PreparedQuery(std::string_view query) : PreparedQuery(Split(UpperCase(query))) {}

PreparedQuery::Split::Split(std::string text)
    : upper(std::move(text)), words(SplitWords(upper)), readings(SearchReadings(upper, words)) {}

PreparedQuery::PreparedQuery(Split split) : PreparedQuery(std::move(split.words), std::move(split.readings)) {}

PreparedQuery::PreparedQuery(Readings readings)
    : words_(LiteralWords(readings)), readings_(std::move(readings)),
      later_(std::make_unique<Later[]>(readings_.size())) {}

PreparedQuery::PreparedQuery(std::vector<std::string> words, Readings readings)
    : words_(std::move(words)), readings_(std::move(readings)),
      later_(std::make_unique<Later[]>(readings_.size())) {}

const WordReadings& PreparedQuery::Read(std::size_t i) const {
  if (!readings_[i].pending) return readings_[i];
  Later& later = later_[i];
  std::call_once(later.once, [&] { later.read = ReadWord(readings_[i]); });
  return later.read;
}

bool HasOtherReadings(const PreparedQuery& query, unsigned char shift) {
  const Readings& readings = query.readings();
  bool other = false;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const WordReadings& word = readings[i];
    if (!word.digits.empty()) {
      other = true;
    } else if (MatchesNothing(word.texts.front(), shift)) {
      return false;  // this word matches nothing, so neither does the query
    } else if (!other) {
      other = word.cut || (word.pending ? query.Read(i) : word).texts.size() > 1;
    }
  }
  return other;
}

}  // namespace velmorin

#pragma once
// What the similar and the typo matches are made of alike: the stored query they borrow, the
// needle-set lead with its word, and a line to decode a candidate into for its numbers.

#include <cstddef>
#include <memory>
#include <string_view>

#include "directory/query/telephone_numbers.h"
#include "directory/scan/needle_set_lead.h"
#include "directory/scan/stored_query.h"
#include "directory/text/record_decoder.h"

namespace velmorin {

/// The base of SimilarWords and TypoWords, made from the stored query alone, which must outlive
/// the match and its copies. A copy shares all that was made and gets what a thread needs of its
/// own: the lead's search from a fresh start, and a line for its candidates.
class WordsMatch {
 public:
  /// Forgets where the lead's search stands, for a scan that starts anew elsewhere.
  void Restart() { set_.Restart(); }

 protected:
  WordsMatch(const StoredQuery& stored, std::size_t maxRecordSize)
      : stored_(&stored), decode_(stored.shift()), maxRecordSize_(maxRecordSize),
        line_(NewLine(stored, maxRecordSize)) {}
  WordsMatch(const WordsMatch& other)
      : stored_(other.stored_), leadWord_(other.leadWord_), set_(other.set_), read_(other.read_),
        decode_(other.decode_), maxRecordSize_(other.maxRecordSize_),
        line_(other.line_ ? std::make_unique_for_overwrite<char[]>(maxRecordSize_) : nullptr) {}
  WordsMatch(WordsMatch&&) = default;
  WordsMatch& operator=(const WordsMatch&) = delete;
  WordsMatch& operator=(WordsMatch&&) = default;
  ~WordsMatch() = default;

  /// Whether the record (stored form) holds every number among the words, decoding it once,
  /// only when there is a number to seek: the last step of the record test.
  bool NumbersIn(std::string_view record) {
    if (!line_) return true;
    decode_(record.data(), record.size(), line_.get());
    const std::string_view line(line_.get(), record.size());
    for (std::size_t i = 0; i < stored_->size(); ++i) {
      const WordReadings& word = stored_->word(i);
      if (!word.digits.empty() && !FindNumber(line, word)) return false;
    }
    return true;
  }

  const StoredQuery* stored_;
  std::size_t leadWord_ = 0;  // the word whose needles lead
  NeedleSetLead set_;
  std::size_t read_ = 0;  // words whose readings were taken (SearchHooks::ReadWords)

 private:
  // A line for a candidate's numbers, when the query has one.
  static std::unique_ptr<char[]> NewLine(const StoredQuery& stored, std::size_t maxRecordSize) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (!stored.word(i).digits.empty()) return std::make_unique_for_overwrite<char[]>(maxRecordSize);
    }
    return nullptr;
  }
  RecordDecoder decode_;
  std::size_t maxRecordSize_;
  std::unique_ptr<char[]> line_;
};

}  // namespace velmorin

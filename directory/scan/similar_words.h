#pragma once
// The similar search's lead and record test, on stored bytes: every word of the query in one
// of its readings, a telephone number by its digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "directory/scan/finder.h"
#include "directory/scan/finder_set.h"
#include "directory/scan/needle_set_lead.h"
#include "directory/base/hooks.h"
#include "directory/query/prepared_query.h"
#include "directory/query/readings.h"
#include "directory/query/telephone_numbers.h"
#include "directory/text/record_decoder.h"
#include "directory/scan/rolling_window.h"
#include "directory/scan/anchor_avx2.h"

namespace velmorin {

/// Finds where a record may hold a typed number: each byte of its last digit from which the
/// digits before it, read backwards over joiners, match enough of the number (the record test
/// decides). A hit too close to the range's end to tell is a hit.
class NumberLead {
 public:
  NumberLead(const WordReadings& number, unsigned char shift);
  const char* Find(const char* begin, const char* end) const;

 private:
  bool MayMatch(const unsigned char* p, const unsigned char* end) const;
  std::string reversed_;             // the number's digits, last first, in stored form
  std::array<bool, 256> skipped_{};  // stored bytes of the joiners and the blank
  simd::AnchorBytes anchor_{};       // the same for the vector kernel
  bool avx2_;
};

/// Whether the record (stored form) holds every number among words (each with a `word`),
/// decoding it into line, once, only when there is a number to seek: the last step of the
/// similar and the typo passes' record test.
template <class Words>
bool NumbersIn(const Words& words, std::string_view record, const RecordDecoder& decode, char* line) {
  bool decoded = false;
  for (const auto& w : words) {
    if (w.word.digits.empty()) continue;
    if (!decoded) {
      decode(record.data(), record.size(), line);
      decoded = true;
    }
    if (!FindNumber(std::string_view(line, record.size()), w.word)) return false;
  }
  return true;
}

/// What the similar search looks for: one word's readings (or a number) lead, and a
/// candidate record must hold every word in one of its readings, every number by its digits.
class SimilarWords {
 public:
  /// readings of the query; shift, the file's; sample, the first bytes read, chooses the lead.
  SimilarWords(const Readings& readings, unsigned char shift, std::string_view sample, std::size_t maxRecordSize);
  /// The same for the prepared query, which must outlive the match and its copies: a word's
  /// readings are read there, once for all of them.
  SimilarWords(const PreparedQuery& query, unsigned char shift, std::string_view sample, std::size_t maxRecordSize);
  /// The same lead and words, with a search of its own: the search in ranges chooses the lead
  /// once and gives each thread a copy.
  SimilarWords(const SimilarWords& other);
  SimilarWords(SimilarWords&&) = default;
  SimilarWords& operator=(const SimilarWords&) = delete;
  SimilarWords& operator=(SimilarWords&&) = default;

  /// Forgets where the lead's search stands, for a scan that starts anew elsewhere.
  void Restart() { set_.Restart(); }

  bool HasLead() const { return lead_ != Lead::None; }
  /// Whether a telephone number's digits lead: the records found are found by that number.
  bool LeadsWithNumber() const { return lead_ == Lead::Number; }
  const char* Find(const RollingWindow& window, const char* begin, const char* end) {
    return lead_ == Lead::Number ? number_->Find(begin, end) : set_.Find(window, begin, end);
  }
  std::size_t HitSize() const { return lead_ == Lead::Number ? 1 : set_.HitSize(); }
  std::size_t Overlap() const { return lead_ == Lead::Number ? 0 : set_.Overlap(); }
  /// Whether a candidate record (stored form) holds every word not already proved by its hit
  /// (leadHit false: the record was found otherwise, so nothing is proved).
  bool Holds(std::string_view record, bool leadHit = true);
  /// How many words' readings were read so far (the pending ones as records reached them); for tests.
  std::size_t readWords() const { return read_; }
  /// Whether the lead seeks needle among its own, and whether its last hit is of it.
  bool LeadSeeks(const Finder& needle) const;
  bool LastHitIs(const Finder& needle) const {
    return lead_ == Lead::Readings && set_.set().finder(set_.set().hitIndex()) == needle;
  }

 private:
  friend struct SearchHooks;  // the lead word, for tests
  struct Word {
    std::vector<Finder> readings;  // stored readings, none inside another; empty for a number
    WordReadings word;             // the word, when it is a number (digits) or read once a record reaches it (pending)
  };
  SimilarWords(std::shared_ptr<const PreparedQuery> query, unsigned char shift, std::string_view sample,
               std::size_t maxRecordSize);
  // The stored readings of word i, read the first time a record reaches it if they wait.
  const std::vector<Finder>& ReadingsOf(std::size_t i);
  enum class Lead { None, Readings, Number };

  std::shared_ptr<const PreparedQuery> query_;       // owned only when made from bare readings
  std::shared_ptr<const std::vector<Word>> words_;  // shared by the copies: never changed
  Lead lead_ = Lead::None;
  std::size_t leadWord_ = 0;
  bool leadWhole_ = false;  // the lead's needles are whole readings, so a hit proves its word
  NeedleSetLead set_;
  std::unique_ptr<NumberLead> number_;
  RecordDecoder decode_;
  unsigned char shift_;
  std::size_t maxRecordSize_;
  std::unique_ptr<char[]> line_;  // a candidate decoded, for its numbers
  // The readings of the pending words this copy has read, by word; empty until one is.
  std::vector<std::unique_ptr<std::vector<Finder>>> later_;
  std::size_t read_ = 0;  // words whose readings were read
};

/// What the lead searches for a word, in stored form: each group of readings of one length that
/// differ only in letters people confuse (Е Ё Э, О У Ў, И Й Ы Ь Ъ) by their texts over the
/// window of places that costs least over the sample (whole set false when a window is not the
/// whole reading). A record holds a reading only if it holds one of these.
std::vector<std::string> LeadNeedles(const WordReadings& word, unsigned char shift, std::string_view sample,
                                     bool& whole);
/// The readings of a word in stored form that a record can hold, none inside another: what a
/// record holds one of exactly when it holds one of the readings.
std::vector<std::string> StoredReadings(const WordReadings& word, unsigned char shift);

}  // namespace velmorin

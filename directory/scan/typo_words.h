#pragma once
// The typo search's lead and record test, on stored bytes: every word of the query in one of
// its readings, one that ForgivesTypo (five letters or more, not only digits) also with one
// typo, a number by its digits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "directory/base/hooks.h"
#include "directory/query/prepared_query.h"
#include "directory/query/readings.h"
#include "directory/query/typos.h"
#include "directory/scan/finder.h"
#include "directory/scan/needle_set_lead.h"
#include "directory/scan/rolling_window.h"
#include "directory/scan/similar_words.h"
#include "directory/text/record_decoder.h"

namespace velmorin {

/// Most pieces the lead searches for one word, one of one or two letters counting three: a
/// word's likeliest readings are taken while their pieces fit, so the pass costs a bounded
/// number of searches of each byte and of candidates.
inline constexpr std::size_t MaxTypoNeedles = 10;

/// Whether a query, in a file written with shift, has a word in which a typo is forgiven, so
/// a typo search can help; never when a word matches nothing there.
bool MayHaveTypo(const Readings& readings, unsigned char shift);
bool MayHaveTypo(const PreparedQuery& query, unsigned char shift);

/// The readings of a word (read: not pending) the typo search takes: its likeliest, while their
/// pieces (or, for a reading in which no typo is forgiven, itself) fit in MaxTypoNeedles.
std::vector<std::string> TypoReadings(const WordReadings& word);

/// The words' pieces for a typo: a reading of n >= MinTypoWord letters split around its letter
/// k (the middle one, n / 2, unless given), into [0, k) and [k + 1, n). One typo leaves one of
/// them whole. (The search may instead split where the pieces share letter k, with the four
/// spellings that change that letter: longer pieces, so fewer hits where short ones are common.)
std::vector<std::string> TypoPieces(std::string_view reading, std::size_t k = SIZE_MAX);

/// What the typo search looks for: the lead word's pieces (or its short readings) lead, and a
/// candidate record must hold every word in one of its readings, forgiving one typo in those
/// that ForgivesTypo, and every number by its digits.
class TypoWords {
 public:
  TypoWords(const Readings& readings, unsigned char shift, std::string_view sample, std::size_t maxRecordSize);
  /// The same for the prepared query, which must outlive the match and its copies: a word's
  /// readings are read there, once for all of them.
  TypoWords(const PreparedQuery& query, unsigned char shift, std::string_view sample, std::size_t maxRecordSize);
  TypoWords(const TypoWords& other);
  TypoWords(TypoWords&&) = default;
  TypoWords& operator=(const TypoWords&) = delete;
  TypoWords& operator=(TypoWords&&) = default;

  void Restart() { set_.Restart(); }
  bool HasLead() const { return set_.HasNeedles(); }
  /// The first hit of the lead's pieces in [begin, end) from which the lead word may stand
  /// there with one typo: hits that the bytes about them prove to be none are passed over.
  const char* Find(const RollingWindow& window, const char* begin, const char* end);
  std::size_t HitSize() const { return set_.HitSize(); }
  std::size_t Overlap() const { return set_.Overlap(); }
  /// Whether a candidate record (stored form) holds every word.
  bool Holds(std::string_view record);
  /// How many words' needles were weighed over the sample (at most SampledWords); for tests.
  std::size_t weighed() const { return weighed_; }
  /// How many words' readings were read so far (the pending ones as records reached them); for tests.
  std::size_t readWords() const { return read_; }

 private:
  friend struct SearchHooks;  // the lead word, for tests
  struct Reading {
    std::string stored;          // the reading in stored form
    std::vector<Finder> starts;  // what a text with one typo from it starts with, or one of them
    std::vector<Finder> ends;    // what it ends with, unless it starts with one of starts
    bool Within(std::string_view record) const;
  };
  struct Word {
    std::vector<Finder> exact;  // readings too short for a typo, in stored form
    std::vector<Reading> typo;  // readings in which one typo is forgiven
    WordReadings word;          // the word, when it is a number (digits) or read once a record reaches it (pending)
  };
  TypoWords(std::shared_ptr<const PreparedQuery> query, unsigned char shift, std::string_view sample,
            std::size_t maxRecordSize);
  // A word's readings (read: not pending) as the record test takes them, each split in the middle.
  static void ReadInto(const WordReadings& read, unsigned char shift, Word& w);
  // Word i, read the first time a record reaches it if it waits.
  const Word& WordAt(std::size_t i);

  // What a hit of one of the lead's needles may be: the start or the end of one of the lead
  // word's typo readings, or one of its short readings whole.
  struct Use {
    std::size_t reading;  // in the lead word's typo readings
    enum { Start, End, Whole } kind;
  };
  bool MayStandAt(const RollingWindow& window, const char* hit, const char* end) const;

  std::shared_ptr<const PreparedQuery> query_;       // owned only when made from bare readings
  std::shared_ptr<const std::vector<Word>> words_;  // shared by the copies: never changed
  std::size_t leadWord_ = 0;
  std::size_t weighed_ = 0;
  std::vector<std::vector<Use>> uses_;  // for each of the lead's needles
  NeedleSetLead set_;
  RecordDecoder decode_;
  unsigned char shift_;
  std::size_t maxRecordSize_;
  std::unique_ptr<char[]> line_;  // a candidate decoded, for its numbers
  // The pending words this copy has read, by word; empty until one is.
  std::vector<std::unique_ptr<Word>> later_;
  std::size_t read_ = 0;  // words whose readings were read
};

}  // namespace velmorin

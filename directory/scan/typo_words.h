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
#include "directory/scan/rolling_window.h"
#include "directory/scan/stored_query.h"
#include "directory/scan/words_match.h"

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
class TypoWords : public WordsMatch {
 public:
  /// The stored query, which must outlive the match and its copies; sample, the first bytes
  /// read, chooses the lead and how the first words split.
  TypoWords(const StoredQuery& stored, std::string_view sample, std::size_t maxRecordSize);

  bool HasLead() const { return set_.HasNeedles(); }
  /// The first hit of the lead's pieces in [begin, end) from which the lead word may stand
  /// there with one typo: hits that the bytes about them prove to be none are passed over.
  const char* Find(const RollingWindow& window, const char* begin, const char* end);
  std::size_t HitSize() const { return set_.HitSize(); }
  std::size_t Overlap() const { return set_.Overlap(); }
  /// Whether a candidate record (stored form) holds every word.
  bool Holds(std::string_view record);

 private:
  friend struct SearchHooks;  // the lead word, the words read and weighed, for tests
  // How many words' needles were weighed over the sample (at most SampledWords).
  std::size_t weighed() const { return chosen_ ? chosen_->words.size() : 0; }
  // What a hit of one of the lead's needles may be: the start or the end of one of the lead
  // word's typo readings, or one of its short readings whole.
  struct Use {
    std::size_t reading;  // in the lead word's typo readings
    enum { Start, End, Whole } kind;
  };
  // What the sample chose, shared by the copies: never changed.
  struct Chosen {
    std::vector<TypoWord> words;         // the words weighed, each split where it costs least
    std::vector<std::vector<Use>> uses;  // for each of the lead's needles
  };
  // Word i, taken the first time a record reaches it if it waits.
  const TypoWord& WordAt(std::size_t i) {
    const TypoWord*& word = words_[i];
    if (word == nullptr) {
      word = &stored_->Typo(i);
      ++read_;
    }
    return *word;
  }
  bool MayStandAt(const RollingWindow& window, const char* hit, const char* end) const;

  // Each word as this copy took it: from chosen_ when weighed, else from the stored query; null
  // for a number and for a word no record reached yet.
  std::vector<const TypoWord*> words_;
  std::shared_ptr<const Chosen> chosen_;
};

}  // namespace velmorin

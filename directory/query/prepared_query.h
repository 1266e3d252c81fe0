#pragma once
// The query as every part of one search takes it, prepared once: upper-cased and split a single
// time, its readings (with the telephone numbers among them) read from those words, each word's
// other readings read the first time a part of the search needs them, and its stored form made
// once the file's shift is known.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/query/query_words.h"
#include "directory/query/readings.h"

namespace velmorin {

/// One query, prepared: what the matchers and the window's highlight take, by reference, so
/// that nothing splits, upper-cases or reads the query again. What it reads later (Read) it
/// reads once for every thread of the search.
class PreparedQuery {
 public:
  /// The code-page query as typed.
  explicit PreparedQuery(std::string_view query);
  /// A query given by its readings (as QueryReadings gives them, pending or read); its words
  /// are their literals, a number's its digits.
  explicit PreparedQuery(Readings readings);
  /// A copy reads again what it is asked for: what this one read is not shared.
  PreparedQuery(const PreparedQuery& other) : PreparedQuery(other.words_, other.readings_) {}
  PreparedQuery& operator=(const PreparedQuery&) = delete;

  /// Whether the query has no word: such a search reads nothing.
  bool empty() const { return words_.empty(); }
  /// The words, upper-cased and trimmed, in display form (QueryWords).
  const std::vector<std::string>& words() const { return words_; }
  /// The words' readings as the search takes them (QueryReadings with Deferred::Yes): a word
  /// is pending, its literal alone, until Read; a number has its digits.
  const Readings& readings() const { return readings_; }
  /// Word i of readings() with all its readings (ReadWord), read the first time any thread
  /// asks and kept for the rest of the search.
  const WordReadings& Read(std::size_t i) const;
  /// The words in stored form with a file's shift (StoredWords): made when the shift is known,
  /// which is after the file's sample, once for the one pass that matches them.
  std::vector<std::string> Stored(unsigned char shift) const { return StoredWords(words_, shift); }

 private:
  // The query upper-cased, and its words split from that.
  // The readings too, each member from the ones before it: a constructor's arguments have no
  // order of their own, so none may read what another moves.
  struct Split {
    explicit Split(std::string text);
    std::string upper;
    std::vector<std::string> words;
    Readings readings;
  };
  explicit PreparedQuery(Split split);
  PreparedQuery(std::vector<std::string> words, Readings readings);
  // A pending word's readings, read once.
  struct Later {
    std::once_flag once;
    WordReadings read;
  };

  std::vector<std::string> words_;
  Readings readings_;
  std::unique_ptr<Later[]> later_;  // by word, in one allocation; used where the word is pending
};

/// Whether the query may mean something its literal words do not, so a second search of a
/// file written with shift can help: never when a word holds that shift or UnmappableMark.
/// A pending word is read (Read) only while no word before it has other readings.
bool HasOtherReadings(const PreparedQuery& query, unsigned char shift);

}  // namespace velmorin

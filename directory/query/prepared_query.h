#pragma once
// The query as every part of one search takes it, prepared once: upper-cased and split a single
// time, its readings (with the telephone numbers among them) read from those words, its stored
// form made once the file's shift is known.

#include <string>
#include <string_view>
#include <vector>

#include "directory/query/query_words.h"
#include "directory/query/readings.h"

namespace velmorin {

/// One query, prepared: what the matchers and the window's highlight take, by reference, so
/// that nothing splits, upper-cases or reads the query again. Immutable once built.
class PreparedQuery {
 public:
  /// The code-page query as typed.
  explicit PreparedQuery(std::string_view query);

  /// Whether the query has no word: such a search reads nothing.
  bool empty() const { return words_.empty(); }
  /// The words, upper-cased and trimmed, in display form (QueryWords).
  const std::vector<std::string>& words() const { return words_; }
  /// The words' readings as the search reads them (QueryReadings with Deferred::Yes): a word
  /// after the first ones is pending until a record reaches it; a number has its digits.
  const Readings& readings() const { return readings_; }
  /// The words in stored form with a file's shift (StoredWords): made when the shift is known,
  /// which is after the file's sample, once for the one pass that matches them.
  std::vector<std::string> Stored(unsigned char shift) const { return StoredWords(words_, shift); }

 private:
  std::vector<std::string> words_;
  Readings readings_;
};

}  // namespace velmorin

#pragma once
// The prepared query in a file's stored form: each word's readings as the similar and the typo
// passes seek them, made the first time a pass asks and kept for every pass and every thread of
// the search with that shift. The matchers borrow it, so a copy of one encodes nothing again.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/query/prepared_query.h"
#include "directory/query/readings.h"
#include "directory/scan/finder.h"

namespace velmorin {

/// A reading in which the typo search forgives one typo, in stored form.
struct TypoReading {
  std::string stored;          // the reading in stored form
  std::vector<Finder> starts;  // what a text with one typo from it starts with, or one of them
  std::vector<Finder> ends;    // what it ends with, unless it starts with one of starts
  /// Whether the record (stored form) holds the reading with at most one typo.
  bool Within(std::string_view record) const;
};

/// A word as the typo search's record test takes it.
struct TypoWord {
  std::vector<Finder> exact;      // readings too short for a typo, in stored form
  std::vector<TypoReading> typo;  // readings in which one typo is forgiven, split in the middle
};

/// One search's query with one file's shift. It borrows the prepared query, and the matchers
/// borrow it: both outlive every matcher made from it and its copies. What it makes it makes
/// once, whichever thread asks first; the rest only read it.
class StoredQuery {
 public:
  StoredQuery(const PreparedQuery& query, unsigned char shift);
  StoredQuery(const StoredQuery&) = delete;
  StoredQuery& operator=(const StoredQuery&) = delete;

  const PreparedQuery& query() const { return query_; }
  unsigned char shift() const { return shift_; }
  /// The query's words, as its readings (PreparedQuery::readings: a word may be pending).
  std::size_t size() const { return query_.readings().size(); }
  const WordReadings& word(std::size_t i) const { return query_.readings()[i]; }
  /// Word i's readings that a record can hold, in stored form, none inside another
  /// (StoredReadings); empty when it is in no record. Not for a number.
  const std::vector<Finder>& SimilarReadings(std::size_t i) const;
  /// Word i as the typo search takes it: its TypoReadings in stored form, each one in which a
  /// typo is forgiven split around its middle letter. Not for a number.
  const TypoWord& Typo(std::size_t i) const;

  /// The similar lead chosen over a sample: the word, its needles in stored form, and whether
  /// they are its readings whole.
  struct SimilarLead {
    std::size_t word = 0;
    bool whole = false;
    std::vector<std::string> needles;
  };
  /// The similar lead chosen over the same sample before (the exact pass seeks the readings
  /// with the lead the similar pass then takes), or choose() chosen now and kept.
  template <class Choose>
  SimilarLead LeadFor(std::string_view sample, const Choose& choose) const {
    const std::lock_guard lock(leadMutex_);
    if (!lead_ || leadSample_ != sample) {
      lead_ = choose();
      leadSample_.assign(sample);
    }
    return *lead_;
  }

 private:
  struct Word {
    std::once_flag similarOnce, typoOnce;
    std::vector<Finder> similar;
    TypoWord typo;
  };
  const PreparedQuery& query_;
  unsigned char shift_;
  std::unique_ptr<Word[]> words_;  // by word, in one allocation
  mutable std::mutex leadMutex_;
  mutable std::optional<SimilarLead> lead_;  // the last lead chosen, over leadSample_
  mutable std::string leadSample_;
};

}  // namespace velmorin

#pragma once
// The similar search's lead and record test, on stored bytes: every word of the query in one
// of its readings, a telephone number by its digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/base/hooks.h"
#include "directory/query/readings.h"
#include "directory/scan/anchor_avx2.h"
#include "directory/scan/finder.h"
#include "directory/scan/rolling_window.h"
#include "directory/scan/stored_query.h"
#include "directory/scan/words_match.h"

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

/// What the similar search looks for: one word's readings (or a number) lead, and a
/// candidate record must hold every word in one of its readings, every number by its digits.
class SimilarWords : public WordsMatch {
 public:
  /// The stored query, which must outlive the match and its copies; sample, the first bytes
  /// read, chooses the lead. The search in ranges chooses the lead once and gives each thread a
  /// copy, with a search of its own.
  SimilarWords(const StoredQuery& stored, std::string_view sample, std::size_t maxRecordSize);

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
  /// Whether the lead seeks needle among its own, and whether its last hit is of it.
  bool LeadSeeks(const Finder& needle) const;
  bool LastHitIs(const Finder& needle) const {
    return lead_ == Lead::Readings && set_.set().finder(set_.set().hitIndex()) == needle;
  }

 private:
  friend struct SearchHooks;  // the lead word and the words read, for tests
  // The stored readings of word i, taken the first time a record reaches it if they wait.
  const std::vector<Finder>& ReadingsOf(std::size_t i) {
    const std::vector<Finder>*& readings = readings_[i];
    if (readings == nullptr) {
      readings = &stored_->SimilarReadings(i);
      ++read_;
    }
    return *readings;
  }
  enum class Lead { None, Readings, Number };

  // Each word's stored readings, as this copy took them from the stored query; null for a
  // number and for a word no record reached yet.
  std::vector<const std::vector<Finder>*> readings_;
  Lead lead_ = Lead::None;
  bool leadWhole_ = false;  // the lead's needles are whole readings, so a hit proves its word
  std::optional<NumberLead> number_;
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

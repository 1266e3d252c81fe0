#pragma once
// The exact pass that also learns, from the same bytes, whether the similar pass would find
// anything: a query that finds nothing as typed and nothing in any reading then goes to the
// typo pass without reading the file once more for the readings.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>

#include "directory/scan/finder.h"
#include "directory/scan/finder_set.h"
#include "directory/scan/record_matcher.h"
#include "directory/scan/rolling_window.h"
#include "directory/scan/similar_words.h"

namespace velmorin {

/// What the scans of one pass learnt, on every thread: whether a record held the words as
/// typed, and whether one held them in one of their readings.
struct ReadingsFound {
  std::atomic<bool> exact{false};
  std::atomic<bool> readings{false};
};

/// The exact words as the matcher's lead and record test, reporting exactly what ExactWords
/// reports; with readings given, their lead is sought too until a record holds the words as
/// typed or in a reading, so found.readings tells whether the similar pass would find one.
/// Without readings it is ExactWords.
class ExactAndReadings {
 public:
  ExactAndReadings(ExactWords exact, std::optional<SimilarWords> readings, ReadingsFound& found);

  bool HasLead() const { return exact_.HasLead() || Wanted(); }
  /// In line, as ExactWords' own: once the readings are no longer sought, every hit and
  /// candidate record passes here.
  [[gnu::always_inline]] const char* Find(const RollingWindow& window, const char* begin, const char* end) {
    if (!Wanted()) {
      hitExact_ = true;
      return exact_.Find(window, begin, end);
    }
    return FindBoth(window, begin, end);
  }
  // A hit of the exact lead is as long however it was found.
  std::size_t HitSize() const { return hitExact_ ? exact_.HitSize() : readings_->HitSize(); }
  std::size_t Overlap() const { return overlap_; }
  void Restart();
  /// Whether the record holds the words as typed; whether it holds them in a reading is noted.
  [[gnu::always_inline]] bool Holds(std::string_view record) {
    if (done_ && hitExact_) return exact_.Holds(record);
    return HoldsBoth(record);
  }

 private:
  const char* FindBoth(const RollingWindow& window, const char* begin, const char* end);
  bool HoldsBoth(std::string_view record);
  // Whether the readings are still sought: none was found yet, nor the words as typed. Once
  // not, never again, and no thread writes or reads the shared flags more.
  bool Wanted() const {
    if (done_) return false;
    done_ = !readings_ || !readings_->HasLead() || found_->exact.load(std::memory_order_relaxed) ||
            found_->readings.load(std::memory_order_relaxed);
    return !done_;
  }

  ExactWords exact_;
  std::optional<SimilarWords> readings_;
  std::optional<FinderSet> exactLead_;  // the exact lead, keeping its next hit while readings hit between
  ReadingsFound* found_;
  std::size_t overlap_ = 0;
  bool shared_ = false;        // the readings' lead seeks the exact lead among its needles
  bool hitExact_ = true;       // which lead the last hit is of
  mutable bool done_ = false;  // the readings are no longer sought
};

}  // namespace velmorin

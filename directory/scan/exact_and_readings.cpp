#include "directory/scan/exact_and_readings.h"

#include <algorithm>

#include "directory/scan/record_matcher_impl.h"

namespace velmorin {

ExactAndReadings::ExactAndReadings(ExactWords exact, std::optional<SimilarWords> readings, ReadingsFound& found)
    : exact_(std::move(exact)), readings_(std::move(readings)), found_(&found) {
  if (exact_.HasLead()) {
    overlap_ = exact_.Overlap();
    // A word typed in Latin is one of its own readings: the readings' lead then seeks the
    // exact lead too, and its hits of it are the exact lead's.
    shared_ = readings_ && readings_->LeadSeeks(exact_.lead());
    if (readings_ && !shared_) exactLead_.emplace(std::vector<Finder>{exact_.lead()});
  }
  if (readings_ && readings_->HasLead()) overlap_ = std::max(overlap_, readings_->Overlap());
}

const char* ExactAndReadings::FindBoth(const RollingWindow& window, const char* begin, const char* end) {
  if (shared_) {
    const char* const hit = readings_->Find(window, begin, end);
    hitExact_ = hit == nullptr || readings_->LastHitIs(exact_.lead());
    return hit;
  }
  // The exact lead's search keeps its next hit, so the readings' hits between cost it nothing.
  const char* const exact = exact_.HasLead() ? exactLead_->Find(window, begin, end) : nullptr;
  const char* const similar = readings_->Find(window, begin, end);
  hitExact_ = similar == nullptr || (exact != nullptr && exact <= similar);
  return hitExact_ ? exact : similar;
}

void ExactAndReadings::Restart() {
  if (exactLead_) exactLead_->Restart();
  if (readings_) readings_->Restart();
}

bool ExactAndReadings::HoldsBoth(std::string_view record) {
  // A record found by a reading's hit may hold the exact lead too, further on: the matcher
  // passes over the whole record, so it is tested whole here.
  if (exact_.HasLead() && (hitExact_ || exact_.lead().In(record)) && exact_.Holds(record)) {
    if (Wanted()) found_->exact.store(true, std::memory_order_relaxed);
    return true;
  }
  if (Wanted() && readings_->Holds(record, !hitExact_)) found_->readings.store(true, std::memory_order_relaxed);
  return false;
}

template class BasicRecordMatcher<ExactAndReadings>;

}  // namespace velmorin

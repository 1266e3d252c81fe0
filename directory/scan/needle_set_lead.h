#pragma once
// The lead the similar and the typo passes share: a set of needles sought together, each copy of
// the match (one per thread of a search in ranges) with a search of its own.

#include <cstddef>
#include <optional>
#include <utility>

#include "directory/scan/finder_set.h"
#include "directory/scan/rolling_window.h"

namespace velmorin {

/// A lead seeking a FinderSet, or none. A copy seeks the same needles from a fresh start, so a
/// match chosen once can be copied to each thread; a move keeps the search where it stands.
class NeedleSetLead {
 public:
  NeedleSetLead() = default;
  /// Seeks the needles (stored form, or finders) with the set's best way.
  template <class Needles>
  explicit NeedleSetLead(const Needles& needles) : set_(std::in_place, needles) {}
  NeedleSetLead(const NeedleSetLead& other) : set_(other.set_) { Restart(); }
  NeedleSetLead(NeedleSetLead&&) = default;
  NeedleSetLead& operator=(const NeedleSetLead&) = delete;
  NeedleSetLead& operator=(NeedleSetLead&&) = default;

  /// Whether there are needles to seek.
  bool HasNeedles() const { return set_.has_value(); }
  /// Forgets where the search stands, for a scan that starts anew elsewhere.
  void Restart() {
    if (set_) set_->Restart();
  }
  /// The first hit of any needle wholly inside [begin, end), or nullptr (FinderSet::Find); only
  /// with needles, as the rest.
  const char* Find(const RollingWindow& window, const char* begin, const char* end) {
    return set_->Find(window, begin, end);
  }
  /// The last hit's length, and the bytes before a searched range's end where a hit may begin
  /// unseen.
  std::size_t HitSize() const { return set_->hitSize(); }
  std::size_t Overlap() const { return set_->maxSize() - 1; }
  /// The set, for what a lead asks of its hits.
  const FinderSet& set() const { return *set_; }

 private:
  std::optional<FinderSet> set_;  // its needles shared with the copies
};

}  // namespace velmorin

#pragma once
// The search for several needles at once, each hit the first of any of them: the lead of the
// similar and the typo passes, and the exact lead while the readings are sought beside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "directory/scan/any_find_avx2.h"
#include "directory/scan/finder.h"
#include "directory/scan/rolling_window.h"

namespace velmorin {

/// Finds the first hit of any of several words: each byte searched once per word, each word
/// keeping its next hit, or how far it has looked, across calls whose ranges only move
/// forward; or each byte searched once for all the words together, in one vector pass.
class FinderSet {
 public:
  /// How the set searches: each needle on its own (the reference), or all in one pass
  /// (AllAtOnce, where the CPU has AVX2). Best takes the one pass when the needles' own
  /// first, middle and last bytes lie at fewer offsets than there are needles, or when there
  /// are more than three and the shortest is five bytes or more (each tested at its offsets).
  enum class Way { Best, EachOnItsOwn, AllAtOnce };
  explicit FinderSet(const std::vector<std::string>& needles, Way way = Way::Best);
  explicit FinderSet(std::vector<Finder> finders, Way way = Way::Best);
  FinderSet(const FinderSet& other);
  FinderSet& operator=(const FinderSet&) = delete;
  /// The first hit of any word wholly inside [begin, end), or nullptr; the longest at a tie.
  /// Each call's begin and end lie at or after the last call's.
  const char* Find(const RollingWindow& window, const char* begin, const char* end);
  /// The length of the word the last hit is of.
  std::size_t hitSize() const { return hitSize_; }
  /// The index, among the words given, of the word the last hit is of.
  std::size_t hitIndex() const { return hitIndex_; }
  /// The longest word's length.
  std::size_t maxSize() const { return maxSize_; }
  std::size_t size() const { return finders_.size(); }
  const Finder& finder(std::size_t i) const { return finders_[i]; }
  /// Forgets every hit and how far each word looked: the next call may begin anywhere.
  void Restart() { known_.assign(finders_.size(), Known{NoHit, 0}); }
  /// Whether the needles are sought in one pass.
  bool allAtOnce() const { return !bucket_.empty(); }

 private:
  void Build(Way way);
  void View();
  const char* FindEach(const RollingWindow& window, const char* begin, const char* end);
  // What one word's search knows: no hit starts in [.., to - size] but possibly at hit.
  struct Known {
    std::uint64_t hit;  // its first hit at or after the last call's begin, or NoHit
    std::uint64_t to;   // the end it was searched to
  };
  static constexpr std::uint64_t NoHit = UINT64_MAX;
  std::vector<Finder> finders_;
  std::vector<Known> known_;
  std::size_t hitSize_ = 0;
  std::size_t hitIndex_ = 0;
  std::size_t maxSize_ = 0;
  // The one pass's tables and each needle's bucket; empty when each is sought on its own.
  simd::NibbleTables tables_{};
  std::vector<std::uint8_t> bucket_;
  std::vector<simd::NeedleBytes> views_;
};

}  // namespace velmorin

#pragma once
// The search for several needles at once, each hit the first of any of them: the lead of the
// similar and the typo passes, and the exact lead while the readings are sought beside it.

#include <cstddef>
#include <cstdint>
#include <memory>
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
  /// A copy seeks the same needles, sharing what was made of them, with hits of its own.
  FinderSet(const FinderSet&) = default;
  FinderSet(FinderSet&&) = default;
  FinderSet& operator=(const FinderSet&) = delete;
  FinderSet& operator=(FinderSet&&) = default;
  /// The first hit of any word wholly inside [begin, end), or nullptr; the longest at a tie.
  /// Each call's begin and end lie at or after the last call's.
  const char* Find(const RollingWindow& window, const char* begin, const char* end);
  /// The length of the word the last hit is of.
  std::size_t hitSize() const { return hitSize_; }
  /// The index, among the words given, of the word the last hit is of.
  std::size_t hitIndex() const { return hitIndex_; }
  /// The longest word's length.
  std::size_t maxSize() const { return needles_->maxSize; }
  std::size_t size() const { return needles_->finders.size(); }
  const Finder& finder(std::size_t i) const { return needles_->finders[i]; }
  /// Forgets every hit and how far each word looked: the next call may begin anywhere.
  void Restart() { known_.assign(size(), Known{NoHit, 0}); }
  /// Whether the needles are sought in one pass.
  bool allAtOnce() const { return !needles_->bucket.empty(); }

 private:
  // The needles and how they are sought: made once, shared by the copies, never changed.
  struct Needles {
    std::vector<Finder> finders;
    std::size_t maxSize = 0;  // the longest needle's length
    // The one pass's tables, each needle's bucket and its bytes as the kernel reads them;
    // empty when each is sought on its own.
    simd::NibbleTables tables{};
    std::vector<std::uint8_t> bucket;
    std::vector<simd::NeedleBytes> views;
  };
  static std::shared_ptr<const Needles> Build(std::vector<Finder> finders, Way way);
  const char* FindEach(const RollingWindow& window, const char* begin, const char* end);
  // What one word's search knows: no hit starts in [.., to - size] but possibly at hit.
  struct Known {
    std::uint64_t hit;  // its first hit at or after the last call's begin, or NoHit
    std::uint64_t to;   // the end it was searched to
  };
  static constexpr std::uint64_t NoHit = UINT64_MAX;
  std::shared_ptr<const Needles> needles_;
  std::vector<Known> known_;
  std::size_t hitSize_ = 0;
  std::size_t hitIndex_ = 0;
};

}  // namespace velmorin

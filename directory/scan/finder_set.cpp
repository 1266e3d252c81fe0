#include "directory/scan/finder_set.h"

#include <algorithm>

#include "directory/base/avx2.h"
#include "directory/scan/find_avx2.h"

namespace velmorin {

FinderSet::FinderSet(const std::vector<std::string>& needles, Way way)
    : FinderSet(std::vector<Finder>(needles.begin(), needles.end()), way) {}

FinderSet::FinderSet(std::vector<Finder> finders, Way way)
    : needles_(Build(std::move(finders), way)), known_(needles_->finders.size(), Known{NoHit, 0}) {}

std::shared_ptr<const FinderSet::Needles> FinderSet::Build(std::vector<Finder> finders, Way way) {
  const auto made = std::make_shared<Needles>();
  Needles& set = *made;
  set.finders = std::move(finders);
  for (const Finder& f : set.finders) set.maxSize = std::max(set.maxSize, f.size());
  if (way == Way::EachOnItsOwn || set.finders.empty() || !simd::Avx2Supported()) return made;
  // Each needle is tested at its first, middle and last bytes, as its own filter tests
  // them (the middle moved off a gap): its first bytes alone are often a common ending (the
  // words are stored reversed), shared by most of the needles. A vector's loads are the
  // offsets of all of them; when those are as many as the needles (each costs about what a
  // needle's own filter does), every needle is tested at the shortest one's first, middle
  // and last bytes instead, when that one is long enough for those to lie apart.
  constexpr std::size_t Buckets = simd::NibbleTables::Buckets, MostOffsets = simd::NibbleTables::MostOffsets;
  std::size_t shortest = SIZE_MAX;
  for (const Finder& f : set.finders) shortest = std::min(shortest, f.size());
  std::vector<std::vector<std::size_t>> tested;
  std::vector<std::size_t> offsets;
  const auto test = [&](bool own) {
    tested.clear();
    offsets.clear();
    for (const Finder& f : set.finders) {
      const std::size_t size = own ? f.size() : std::max<std::size_t>(shortest, 3);
      const std::size_t mid = own ? simd::FilterMiddle(size, f.gap()) : size / 2;
      std::vector<std::size_t>& mine = tested.emplace_back(std::vector<std::size_t>{0, mid, size - 1});
      std::erase_if(mine, [&](std::size_t o) { return o >= f.size() || o == f.gap(); });  // any byte there
      std::sort(mine.begin(), mine.end());
      mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
      offsets.insert(offsets.end(), mine.begin(), mine.end());
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  };
  // Needles share a bucket only with needles tested at the same offsets (where one tests
  // none, its bucket passes any byte), each such group in a bucket or more by its size; in a
  // group, needles alike in their tested bytes share, so a bucket passes few places that
  // none of its needles has: sorted by those bytes, then cut in equal runs. False when there
  // are more groups than buckets.
  const auto share = [&] {
    std::vector<std::vector<std::size_t>> groups;  // needles, by their tested offsets
    for (std::size_t i = 0; i < set.finders.size(); ++i) {
      const auto at = std::find_if(groups.begin(), groups.end(),
                                   [&](const std::vector<std::size_t>& g) { return tested[g.front()] == tested[i]; });
      if (at == groups.end()) {
        groups.push_back({i});
      } else {
        at->push_back(i);
      }
    }
    if (groups.size() > Buckets) return false;
    std::vector<std::size_t> buckets(groups.size(), 1);
    for (std::size_t spare = Buckets - groups.size(); spare > 0; --spare) {
      std::size_t most = 0;  // the group of the most needles a bucket
      for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].size() * buckets[most] > groups[most].size() * buckets[g]) most = g;
      }
      ++buckets[most];
    }
    const auto key = [&](std::size_t i) {
      std::string bytes;
      for (const std::size_t o : tested[i]) bytes += set.finders[i].needle()[o];
      return bytes;
    };
    set.bucket.assign(set.finders.size(), 0);
    std::size_t first = 0;  // the group's first bucket
    for (std::size_t g = 0; g < groups.size(); ++g) {
      std::vector<std::size_t>& order = groups[g];
      std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key(x) < key(y); });
      const std::size_t n = std::min(buckets[g], order.size());
      for (std::size_t r = 0; r < order.size(); ++r)
        set.bucket[order[r]] = static_cast<std::uint8_t>(first + r * n / order.size());
      first += buckets[g];
    }
    return true;
  };
  constexpr std::size_t ApartFrom = 5;
  test(true);
  bool shared = offsets.size() <= MostOffsets && (way == Way::AllAtOnce || offsets.size() < set.finders.size()) &&
                share();
  if (!shared) {
    if (way == Way::Best && (shortest < ApartFrom || set.finders.size() <= 3)) return made;
    test(false);
    shared = share();
  }
  if (!shared) {
    if (way == Way::Best) return made;
    // Asked for all the same: buckets of needles tested at different offsets, each passing
    // any byte where one of its needles tests none.
    set.bucket.assign(set.finders.size(), 0);
    for (std::size_t i = 0; i < set.finders.size(); ++i)
      set.bucket[i] = static_cast<std::uint8_t>(i * Buckets / set.finders.size());
  }
  set.tables.offsets = offsets.size();
  std::copy(offsets.begin(), offsets.end(), set.tables.offset);
  for (std::size_t i = 0; i < set.finders.size(); ++i) {
    const auto bit = static_cast<std::uint8_t>(1U << set.bucket[i]);
    for (std::size_t j = 0; j < set.tables.offsets; ++j) {
      const std::size_t o = set.tables.offset[j];
      if (std::find(tested[i].begin(), tested[i].end(), o) == tested[i].end()) {  // any byte
        for (std::size_t x = 0; x < 16; ++x) {
          set.tables.lo[j][x] |= bit;
          set.tables.hi[j][x] |= bit;
        }
        continue;
      }
      const auto c = static_cast<unsigned char>(set.finders[i].needle()[o]);
      set.tables.lo[j][c & 15U] |= bit;
      set.tables.hi[j][c >> 4U] |= bit;
    }
  }
  for (const Finder& f : set.finders) set.views.push_back({f.needle().data(), f.size(), f.gap()});
  return made;
}

const char* FinderSet::Find(const RollingWindow& window, const char* begin, const char* end) {
  const Needles& set = *needles_;
  if (set.bucket.empty()) return FindEach(window, begin, end);
  std::size_t which = 0;
  const char* const hit =
      simd::FindAnyAvx2(set.tables, set.views.data(), set.bucket.data(), set.finders.size(), begin, end, which);
  if (hit != nullptr) {
    hitSize_ = set.finders[which].size();
    hitIndex_ = which;
  }
  return hit;
}

const char* FinderSet::FindEach(const RollingWindow& window, const char* begin, const char* end) {
  const std::uint64_t from = window.OffsetOf(begin), to = window.OffsetOf(end);
  std::uint64_t best = NoHit;
  std::size_t bestSize = 0, bestIndex = 0;
  const std::vector<Finder>& finders = needles_->finders;
  for (std::size_t i = 0; i < finders.size(); ++i) {
    Known& k = known_[i];
    const std::size_t size = finders[i].size();
    if (k.hit == NoHit || k.hit < from) {
      // Search on from where nothing is known: a hit may begin in the last size - 1 bytes
      // searched, since it did not lie wholly inside.
      const std::uint64_t start = k.hit == NoHit ? std::max(from, k.to - std::min<std::uint64_t>(k.to, size - 1))
                                                 : from;
      const char* const hit = start < to ? finders[i].Find(window.At(start), end) : nullptr;
      k.hit = hit ? window.OffsetOf(hit) : NoHit;
      k.to = to;
    }
    if (k.hit < best || (k.hit == best && k.hit != NoHit && size > bestSize)) {
      best = k.hit;
      bestSize = size;
      bestIndex = i;
    }
  }
  hitSize_ = bestSize;
  hitIndex_ = bestIndex;
  return best == NoHit ? nullptr : window.At(best);
}

}  // namespace velmorin

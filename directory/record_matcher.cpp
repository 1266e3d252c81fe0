#include "directory/record_matcher.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "directory/codec.h"
#include "directory/error.h"
#include "directory/separators.h"
#include "directory/similar_words.h"

namespace velmorin {
namespace {

// Indexes of the distinct words, longest first; equal words side by side before they merge.
std::vector<std::size_t> DistinctLongestFirst(const std::vector<std::string>& words) {
  std::vector<std::size_t> order(words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const std::string &u = words[x], &v = words[y];
    return u.size() != v.size() ? u.size() > v.size() : u < v;
  });
  order.erase(std::unique(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return words[x] == words[y]; }),
              order.end());
  return order;
}

}  // namespace

std::optional<std::size_t> ChooseLead(const std::vector<std::string>& words, std::string_view sample) {
  for (const std::string& w : words) {
    if (w.find(RecordSeparator) != std::string::npos) return std::nullopt;
  }
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  // Only the longest few distinct words are counted, so a query of very many words costs no
  // more than a few passes over the sample; occurrences are counted without overlap, so a
  // pass costs one search of the sample whatever the word.
  const std::vector<std::size_t> order = DistinctLongestFirst(words);
  std::size_t lead = order.front(), leadCount = SIZE_MAX;
  const char* const end = sample.data() + sample.size();
  for (std::size_t rank = 0; rank < std::min(order.size(), SampledWords); ++rank) {
    const std::size_t i = order[rank];
    const Finder finder(words[i]);
    std::size_t count = 0;
    for (const char* p = sample.data(); count <= leadCount && (p = finder.Find(p, end)) != nullptr; p += finder.size()) {
      ++count;
    }
    if (count < leadCount) {
      lead = i;
      leadCount = count;
    }
  }
  return lead;
}

ExactWords::ExactWords(const std::vector<std::string>& words, std::string_view sample) {
  const std::optional<std::size_t> lead = ChooseLead(words, sample);
  if (!lead) return;
  lead_.emplace(words[*lead]);
  for (const std::size_t i : DistinctLongestFirst(words)) {
    // A word inside the lead is held by every record that holds the lead; longer words
    // first, since they reject a candidate soonest.
    if (lead_->needle().find(words[i]) == std::string::npos) others_.emplace_back(words[i]);
  }
}

template <class Match>
BasicRecordMatcher<Match>::BasicRecordMatcher(Match match, std::uint64_t start, RecordDecoder decode,
                                              ResultSink& sink, std::size_t maxRecordSize, const std::string& path)
    : match_(std::move(match)), decode_(decode), sink_(sink), maxRecordSize_(maxRecordSize), path_(path),
      line_(std::make_unique_for_overwrite<char[]>(maxRecordSize)), at_{start, start, start, false} {}

template <class Match>
void BasicRecordMatcher<Match>::Restart(std::uint64_t start) {
  match_.Restart();
  at_ = Cursor{start, start, start, false};
}

// In line in the scan: every candidate record passes here.
template <class Match>
[[gnu::always_inline]] inline SinkReply BasicRecordMatcher<Match>::Report(std::string_view record) {
  if (!match_.Holds(record)) return SinkReply::GoOn;
  assert(record.size() <= maxRecordSize_);
  const std::span<char> room = sink_.LineRoom();
  char* const line = record.size() <= room.size() ? room.data() : line_.get();
  decode_(record.data(), record.size(), line);  // DecodeRecord(record, shift), in place, vectorised
  reported_ = true;
  return sink_.Record(std::string_view(line, record.size()));
}

template <class Match>
SinkReply BasicRecordMatcher<Match>::ScanTaken(const RollingWindow& window) {
  const std::uint64_t taken = window.taken();
  const RollingWindow::Map held = window.map();
  Cursor at = at_;
  while (true) {
    if (at.hitOpen) {
      const char* const sep = NextSeparator(held.At(at.clearTo), held.At(taken));
      if (sep == nullptr) {
        at.clearTo = taken;
        CheckBound(window, taken, at);
        break;
      }
      const std::uint64_t end = held.OffsetOf(sep);
      at.clearTo = end;
      CheckBound(window, end, at);  // raises if this record is the one too long
      const std::string_view record(held.At(at.recStart), end - at.recStart);
      at = {end + 1, end + 1, end + 1, false};
      if (Report(record) == SinkReply::Stop) {
        at_ = at;
        return SinkReply::Stop;
      }
      continue;
    }
    const char* const hit = match_.HasLead() ? match_.Find(window, held.At(at.searchFrom), held.At(taken)) : nullptr;
    if (hit == nullptr) {
      CheckBound(window, taken, at);
      // The next hit may begin in the last size - 1 bytes, never in a record already closed.
      const std::uint64_t overlap = match_.HasLead() ? std::min<std::uint64_t>(taken, match_.Overlap()) : 0;
      at.searchFrom = std::max({at.searchFrom, at.recStart, taken - overlap});
      break;
    }
    const std::uint64_t hitAt = held.OffsetOf(hit);
    CheckBound(window, hitAt, at);  // every record before the hit's is within the bound
    if (at.clearTo < hitAt) {
      // LastBytePos(RecordSeparator, ...) of the bytes before the hit, searched in line.
      if (const char* const sep = LastSeparator(held.At(at.clearTo), hit)) at.recStart = held.OffsetOf(sep) + 1;
    }
    at.clearTo = std::max(at.clearTo, hitAt + match_.HitSize());  // the hit holds no separator
    at.hitOpen = true;
  }
  at_ = at;
  AssertOrder(window);
  return SinkReply::GoOn;
}

template <class Match>
void BasicRecordMatcher<Match>::Settle(const RollingWindow& window) {
  if (!at_.hitOpen && at_.clearTo < at_.searchFrom) {
    if (const char* const sep = LastSeparator(window.At(at_.clearTo), window.At(at_.searchFrom))) {
      at_.recStart = window.OffsetOf(sep) + 1;
    }
    at_.clearTo = at_.searchFrom;
  }
  AssertOrder(window);
}

template <class Match>
typename BasicRecordMatcher<Match>::Cursor BasicRecordMatcher<Match>::Bounded(const RollingWindow& window, std::uint64_t upTo, Cursor at) const {
  while (upTo - at.recStart > maxRecordSize_) {
    // The record at the record start must end before past; the last separator before past
    // is where the next record that might be too long begins.
    const std::uint64_t past = at.recStart + maxRecordSize_ + 1;
    const auto* sep = at.clearTo < past ? static_cast<const char*>(::memrchr(window.At(at.clearTo), RecordSeparator,
                                                                             past - at.clearTo))
                                        : nullptr;
    if (sep == nullptr) {
      // Too long once the block holding its first byte past the bound is whole.
      window.ReadBlockOf(at.recStart + maxRecordSize_);
      throw DirectoryError(EOVERFLOW,
                           "Record at byte " + std::to_string(at.recStart) + " is longer than " +
                               std::to_string(maxRecordSize_) + " bytes: not a directory file",
                           path_);
    }
    at.recStart = window.OffsetOf(sep) + 1;
    at.clearTo = past;
  }
  return at;
}

template <class Match>
void BasicRecordMatcher<Match>::AssertOrder([[maybe_unused]] const RollingWindow& window) const {
  assert(window.origin() <= at_.recStart && at_.recStart <= at_.clearTo && at_.clearTo <= window.taken());
  assert(window.taken() <= window.dataEnd());
  assert(at_.hitOpen || (at_.recStart <= at_.searchFrom && at_.searchFrom <= window.taken()));
  assert(window.taken() - at_.recStart <= maxRecordSize_);
}

template class BasicRecordMatcher<ExactWords>;
template class BasicRecordMatcher<SimilarWords>;

}  // namespace velmorin

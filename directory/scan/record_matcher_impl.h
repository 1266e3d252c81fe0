#pragma once
// The record matcher's template, for the sources that instantiate it with their Match: the
// exact words (record_matcher.cpp) and the similar words (similar_words.cpp). Include it
// nowhere else.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "directory/base/error.h"
#include "directory/scan/dense_count.h"
#include "directory/scan/record_matcher.h"
#include "directory/scan/separators.h"
#include "directory/text/codec.h"

namespace velmorin {

template <class Match>
BasicRecordMatcher<Match>::BasicRecordMatcher(Match match, std::uint64_t start, RecordDecoder decode, ResultSink& sink,
                                              std::size_t maxRecordSize, const std::string& path, RecordKind kind,
                                              const RecordSpans* spans)
    : match_(std::move(match)), decode_(decode), sink_(sink), room_(sink.Room()), found_{{}, 0, kind, spans},
      maxRecordSize_(maxRecordSize), path_(path),
      line_(std::make_unique_for_overwrite<char[]>(maxRecordSize)), at_{start, start, start, false, false, 0, 0} {}

template <class Match>
void BasicRecordMatcher<Match>::Restart(std::uint64_t start) {
  match_.Restart();
  at_ = Cursor{start, start, start, false, at_.counting, at_.tested, at_.reported};
}

// In line in the scan: every candidate record passes here.
template <class Match>
[[gnu::always_inline]] inline SinkReply BasicRecordMatcher<Match>::Report(std::string_view record,
                                                                           std::uint64_t offset, Cursor& at) {
  ++at.tested;
  if (!match_.Holds(record)) return SinkReply::GoOn;
  assert(record.size() <= maxRecordSize_);
  if (at.counting) {
    ++counted_;  // in memory, not in the cursor: what was counted before an error is told too
    return SinkReply::GoOn;
  }
  ++at.reported;
  // DecodeRecord(record, shift), vectorised: into the sink's room when it fits, else our own.
  char* line = line_.get();
  if (room_ != nullptr) {
    const std::span<char> room = room_->room();
    if (record.size() <= room.size()) line = room.data();
  }
  decode_(record.data(), record.size(), line);
  found_.text = std::string_view(line, record.size());
  found_.offset = offset;
  const SinkReply reply = sink_.Record(found_);
  if (reply != SinkReply::Count) [[likely]] {
    return reply;
  }
  at.counting = true;  // the records after this one are only counted
  return SinkReply::GoOn;
}

template <class Match>
SinkReply BasicRecordMatcher<Match>::ScanTaken(const RollingWindow& window) {
  const std::uint64_t taken = window.taken();
  const RollingWindow::Map held = window.map();
  Cursor at = at_;
  if constexpr (requires(const Match& match) { match.LoneByte(); }) {
    if (at.counting && match_.LoneByte()) {
      // [record start, clear-to) holds no separator, and the byte when a hit is open; from
      // clear-to on nothing is known of separators, and none is tested twice after this.
      const DenseRun run = CountHolding(*match_.lead().needle().data(), held.At(at.recStart), held.At(at.clearTo),
                                        held.At(taken), maxRecordSize_, at.hitOpen);
      counted_ += run.records;
      at.tested += run.records;
      const std::uint64_t open = held.OffsetOf(run.recordStart);
      if (!run.overlong) {
        at = {open, taken, taken, run.holds, true, at.tested, at.reported};
        CheckBound(window, taken, at);  // raises if the open record is already too long
        at_ = at;
        AssertOrder(window);
        return SinkReply::GoOn;
      }
      // The record too long: the scan below comes to it and raises, as for any other.
      at = {open, open, open, false, true, at.tested, at.reported};
    }
  }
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
      const std::uint64_t recordAt = at.recStart;
      const std::string_view record(held.At(recordAt), end - recordAt);
      at = {end + 1, end + 1, end + 1, false, at.counting, at.tested, at.reported};
      if (Report(record, recordAt, at) == SinkReply::Stop) {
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
      // The record starts after the last separator before the hit, sought in line.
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
typename BasicRecordMatcher<Match>::Cursor BasicRecordMatcher<Match>::Bounded(const RollingWindow& window,
                                                                              std::uint64_t upTo, Cursor at) const {
  while (upTo - at.recStart > maxRecordSize_) {
    // The record at the record start must end before past; the last separator before past
    // is where the next record that might be too long begins.
    const std::uint64_t past = at.recStart + maxRecordSize_ + 1;
    const auto* sep =
        at.clearTo < past
            ? static_cast<const char*>(::memrchr(window.At(at.clearTo), RecordSeparator, past - at.clearTo))
            : nullptr;
    if (sep == nullptr) {
      // Too long once the block holding its first byte past the bound is whole.
      window.ReadBlockOf(at.recStart + maxRecordSize_);
      throw DirectoryError::Overlong(at.recStart, maxRecordSize_, path_);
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

}  // namespace velmorin

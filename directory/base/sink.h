#pragma once
// What a search hands its results to: the sink contract, the same for the scan in sequence and
// the search in ranges.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "directory/base/found_record.h"
#include "directory/base/summary.h"

namespace velmorin {

/// What a sink answers to a record or to the search's progress.
enum class SinkReply {
  GoOn,
  Stop,
  /// The sink takes no more text, only the number of the records: see "Counting" below.
  Count,
};

/// Takes one search's events, in file order.
///
/// Threads: a search (SearchDirectory, SearchSource) makes every call on the thread that
/// called it, also when it scans ranges of the file on other threads; each of those threads
/// reports into a sink of its own, which the search keeps to itself.
///
/// Answers, the same for every call that has one: GoOn lets the search go on. Stop ends it
/// quietly: nothing more is delivered and no further call comes but Finished, the search
/// reads no further (the threads it started stop at their next read and are joined), and it
/// returns normally,
/// with no error. A throw from any call ends the search in the same way but for its last
/// step: the exception leaves the search, unchanged. SearchDirectory closes its file on either
/// way out.
///
/// Counting: Count lets the search go on, but hands over no more records: it counts the ones
/// that match in their stored form, decoding none, and in ranges only each range's total comes
/// to the calling thread. No Record comes again in the search (its later passes included); the
/// records counted come in Counted, and the summary's found holds them all. Once given, the
/// answer holds for the rest of the search: a later GoOn or Count goes on counting, a Stop ends
/// the search as above. A sink that only counts answers Count to the first Progress, which
/// comes before the search's first read, and so gets no record at all; one that stops taking
/// lines partway answers it to the last record it takes (that record counts as delivered).
/// Order, Progress, BeginSimilar, the notes and the summary keep their meaning.
class LineRoom;

class ResultSink {
 public:
  virtual ~ResultSink() = default;

  /// A record that holds every word (found_record.h). Records come in file order; in
  /// sequence, each before the next read of the file.
  virtual SinkReply Record(const FoundRecord& record) = 0;

  /// Records found and counted, not delivered, since the last call, once the sink answered
  /// Count: in file order, on the calling thread, as the search goes (in sequence before each
  /// read and at the pass's end; in ranges as each range is done; before an error the search
  /// raises, those found before it), so the records delivered and those counted so far are
  /// always those of a first part of the file, as if delivered. Never with 0, never after a
  /// Stop or Finished. It has no answer; a throw ends the search like any
  /// other. Does nothing by default.
  virtual void Counted(std::uint64_t /*records*/) {}

  /// Whether the sink takes similar entries. Asked once, when the exact pass found nothing.
  virtual bool TakesSimilar() const { return true; }

  /// Nothing exact was found: the records after this call are similar entries, not exact ones.
  /// Called before the first of them (delivered or Counted), so never when there are none.
  virtual void BeginSimilar() {}

  /// The file's shift could not be told from what the search samples of it (its readings with
  /// several shifts read about equally well, or it holds too little to tell), so it is read
  /// with used, CodecShift, and a word may be missed or a record found by a wrong reading; a
  /// sink tells the user, who may give the shift (SearchOptions::shift). Called at most once
  /// a search, on the calling thread, after the file's first reads and before any record (a
  /// note of its own, not only the summary's field: a window shows it while records arrive);
  /// never when the options give the shift, nor for a file with no byte but separators. It
  /// has no answer; a throw ends the search like any other. Does nothing by default.
  virtual void ShiftUntold(unsigned char /*used*/) {}

  /// The search's end, told once, whether it was complete or the sink answered Stop (the one
  /// call that comes after a Stop): its counts, how the shift was decided, what came of the
  /// similar entries, whether the file was cut under it (summary.h). On the calling thread,
  /// after the last record, before the search returns normally; never after a throw. It has
  /// no answer; a throw ends the search like any other. Does nothing by default.
  virtual void Finished(const SearchSummary& /*summary*/) {}

  /// The search's progress, whether or not anything is found: before each read of the file in
  /// sequence, and before each read of the file's start that its shift is told from (and
  /// before the first read of a search in ranges); in ranges, also once the file's start is
  /// read, every few milliseconds while the calling thread waits for the threads that read,
  /// after each batch of records it delivered from them, and after each range it is done with. A thread that
  /// scans one range calls its own sink's Progress before each of its reads. One call, three
  /// uses:
  /// - showing progress: a window repaints what it holds, so that lines found just before a
  ///   long stretch without hits reach the screen, and answers GoOn;
  /// - handing over: the sink of a range's thread passes the lines it holds on to the calling
  ///   thread now and then, and answers GoOn;
  /// - cancelling: a sink that wants nothing more answers Stop (as a range's sink does once
  ///   its range is not wanted), and the search ends there, quietly;
  /// - counting: a sink that wants no more text answers Count (above), and the search counts on.
  /// GoOn by default.
  virtual SinkReply Progress() { return SinkReply::GoOn; }

  /// The room the sink offers to decode records into (LineRoom), or none. Asked once, when a
  /// scan starts into this sink; none by default.
  virtual LineRoom* Room() { return nullptr; }
};

/// An option of the contract that spares a copy: a sink that keeps the lines offers the room
/// the next one goes to, and the scan decodes a record that fits there in place. Such a
/// record comes to Record as any other, its text at the room's first byte; the room's bytes
/// after it are left alone. A record that does not fit is decoded elsewhere. The sink may
/// offer another room in any of its calls; the scan reads it once per record, so it is a
/// field, not a virtual call.
class LineRoom {
 public:
  std::span<char> room() const { return room_; }
  /// Whether text was decoded into the room offered.
  bool InRoom(std::string_view text) const { return text.data() == room_.data(); }

 protected:
  ~LineRoom() = default;
  void Offer(std::span<char> room) { room_ = room; }

 private:
  std::span<char> room_;
};

/// A sink that hands each record's text to a function, for callers that need nothing else. It takes
/// no similar entries: the function could not tell them from exact ones.
template <class F>
class RecordSink final : public ResultSink {
 public:
  explicit RecordSink(F f) : f_(std::move(f)) {}
  SinkReply Record(const FoundRecord& record) override { return f_(record.text); }
  bool TakesSimilar() const override { return false; }

 private:
  F f_;
};

}  // namespace velmorin

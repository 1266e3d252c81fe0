#pragma once
// What a search hands its results to: the sink contract, the same for the scan in sequence and
// the search in ranges.

#include <span>
#include <string_view>
#include <utility>

namespace velmorin {

/// What a sink answers after each record.
enum class SinkReply { GoOn, Stop };

/// Takes one search's events, on the searching thread, in file order.
/// The contract, the same for every call: return to go on (Record answers GoOn, or Stop to end
/// the search quietly: nothing more is read or delivered); throw to fail the search with that
/// exception, which leaves the search as it is.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  /// A record that holds every word: its display text, valid only during the call.
  virtual SinkReply Record(std::string_view line) = 0;
  /// Whether the sink takes similar entries when nothing exact is found.
  virtual bool TakesSimilar() const { return true; }
  /// Nothing exact was found: the records after this call are similar entries, not exact ones.
  /// Called before the first of them, so never when there are none.
  virtual void BeginSimilar() {}
  /// Nothing exact was found, the query may mean something else, but the source cannot be
  /// read again (a pipe): no similar entries are sought.
  virtual void SimilarNeedRewind() {}
  /// Nothing exact was found, and similar entries were sought and none was found either.
  virtual void NoSimilar() {}
  /// Before each read of the file, so a caller can show progress while nothing is found.
  virtual void BeforeRead() {}

  /// Where the scan may decode the next record (when it fits) before handing it to Record in
  /// place: a sink that keeps the lines offers the room they go to and spares a copy. Empty
  /// by default; read once per record, so it is a field, not a virtual call.
  std::span<char> LineRoom() const { return lineRoom_; }

 protected:
  void OfferLineRoom(std::span<char> room) { lineRoom_ = room; }

 private:
  std::span<char> lineRoom_;
};

/// A sink that hands each record to a function, for callers that need nothing else. It takes
/// no similar entries: the function could not tell them from exact ones.
template <class F>
class RecordSink final : public ResultSink {
 public:
  explicit RecordSink(F f) : f_(std::move(f)) {}
  SinkReply Record(std::string_view line) override { return f_(line); }
  bool TakesSimilar() const override { return false; }

 private:
  F f_;
};

}  // namespace velmorin

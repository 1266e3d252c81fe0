#include "directory/search.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <atomic>
#include <future>
#include <optional>
#include <type_traits>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/ranges/parallel_search.h"
#include "directory/query/prepared_query.h"
#include "directory/text/record_decoder.h"
#include "directory/scan/exact_and_readings.h"
#include "directory/scan/record_matcher.h"
#include "directory/scan/rolling_window.h"
#include "directory/record_spans.h"
#include "directory/shift_sample.h"
#include "directory/text/shift.h"
#include "directory/scan/similar_words.h"
#include "directory/scan/typo_words.h"

namespace velmorin {

namespace {

// The shift told from a sample, the sink hearing ShiftUntold when it cannot be; the verdict
// goes into the summary.
unsigned char TellShiftInto(const ShiftSample& sample, ResultSink& sink, SearchSummary& summary) {
  // Hears the one call TellShift makes, and passes it on.
  struct UntoldNote final : ResultSink {
    ResultSink& sink;
    bool untold = false;
    explicit UntoldNote(ResultSink& s) : sink(s) {}
    SinkReply Record(const FoundRecord& record) override { return sink.Record(record); }
    void ShiftUntold(unsigned char used) override {
      untold = true;
      sink.ShiftUntold(used);
    }
  } note(sink);
  const unsigned char shift = TellShift(sample, note);
  summary.shift = note.untold ? ShiftVerdict::Untold : ShiftVerdict::Told;
  summary.shiftUsed = shift;
  return shift;
}

// The file's shift, decided once a search: forced by the options, else the one the file was
// written with, told from its head and pieces of the rest; nothing when the sink answered
// Stop before one of the sample's reads.
std::optional<unsigned char> FileShift(std::string_view head, ByteSource& source, ResultSink& sink,
                                       const SearchOptions& options, SearchSummary& summary) {
  if (options.shift) {
    summary.shift = ShiftVerdict::Given;
    summary.shiftUsed = *options.shift;
    return *options.shift;
  }
  const std::optional<ShiftSample> sample = ShiftSampleOf(head, source, ProgressOf(sink));
  if (!sample) return std::nullopt;
  return TellShiftInto(*sample, sink, summary);
}

// The head the shift is told from: the first megabyte, as far as the window holds it unscanned.
std::size_t HeadSize(const SearchOptions& options) { return std::min(ShiftHeadSize, options.maxRecordSize); }

// The kind of the records a pass's match finds: the pass knows which it is, and a similar
// pass led by a telephone number finds the entries by that number.
RecordKind KindOf(const ExactWords&) { return RecordKind::Exact; }
RecordKind KindOf(const ExactAndReadings&) { return RecordKind::Exact; }
RecordKind KindOf(const SimilarWords& words) {
  return words.LeadsWithNumber() ? RecordKind::Number : RecordKind::Reading;
}
RecordKind KindOf(const TypoWords&) { return RecordKind::Typo; }

// One read of the window, after the sink's Progress, as the contract has it: its answer, and
// nothing read when that was Stop.
SinkReply Fill(RollingWindow& window, ResultSink& sink, std::uint64_t keepFrom) {
  const SinkReply reply = sink.Progress();
  if (reply != SinkReply::Stop) window.Fill(keepFrom);
  return reply;
}

// Reports, through the matcher, every record the window's source holds, until it ends or
// the sink answers Stop (to a record or to the progress before a read): then Stop. A read that
// failed before the scan began (pending) is raised where the scan would read next. Once the
// sink answers Count the matcher only counts, and what it counted goes to the sink before each
// read, at the end, and before an error.
template <class Matcher>
SinkReply ScanWindow(RollingWindow& window, Matcher& matcher, ResultSink& sink, std::exception_ptr pending = nullptr) {
  const auto tell = [&] {
    if (const std::uint64_t counted = matcher.TakeCounted()) sink.Counted(counted);
  };
  try {
    while (matcher.ScanTaken(window) == SinkReply::GoOn) {
      if (window.ended()) {
        tell();
        return SinkReply::GoOn;
      }
      if (pending) std::rethrow_exception(pending);
      matcher.Settle(window);
      tell();
      const SinkReply reply = Fill(window, sink, matcher.keepFrom());
      if (reply == SinkReply::Stop) break;
      if (reply == SinkReply::Count) matcher.CountRest();
    }
  } catch (...) {
    tell();
    throw;
  }
  return SinkReply::Stop;
}

// Passes a search's events on to its sink and holds the sink's Count: once it answered Count
// to any call, every later answer but Stop is Count, so a scan that starts after, or that hears
// the sink next, counts. A record that still comes through it (one a worker decoded before it
// heard) is counted here, not passed on. The exact pass's records go around it, straight to the
// sink (Run), and are stopped by the Count it holds before they come (CountRest, RecordsTo).
class CountingGate final : public ResultSink {
 public:
  // counting: set once the sink answered Count, for the scans made after.
  CountingGate(ResultSink& sink, bool& counting) : sink_(sink), counting_(counting) {}
  SinkReply Record(const FoundRecord& record) override {
    if (counting_) {
      sink_.Counted(1);
      return SinkReply::Count;
    }
    return Hold(sink_.Record(record));
  }
  SinkReply Progress() override { return Hold(sink_.Progress()); }
  void Counted(std::uint64_t records) override { sink_.Counted(records); }
  bool TakesSimilar() const override { return sink_.TakesSimilar(); }
  void BeginSimilar() override { sink_.BeginSimilar(); }
  void ShiftUntold(unsigned char used) override { sink_.ShiftUntold(used); }
  LineRoom* Room() override { return sink_.Room(); }

 private:
  SinkReply Hold(SinkReply reply) {
    counting_ = counting_ || reply == SinkReply::Count;
    return counting_ && reply != SinkReply::Stop ? SinkReply::Count : reply;
  }
  ResultSink& sink_;
  bool& counting_;
};

// How the passes of one search ended: whether the sink answered Stop, and where a pass's
// source ended before the size the search started with (the least such end), with the
// summary's counts and notes, for the sink to hear once the search is over.
struct PassEnds {
  std::optional<std::uint64_t> size;  // the source's size when the search started; none for a pipe
  std::optional<std::uint64_t> cutAt;
  bool stopped = false;
  bool counting = false;  // the sink answered Count: the scans made from then on count from the start
  SearchSummary summary;

  // What a pass read and found.
  void Count(std::uint64_t bytes, std::uint64_t records, std::uint64_t found) {
    summary.bytesRead += bytes;
    summary.recordsRead += records;
    summary.found += found;
  }
  // The summary the sink hears at the end.
  const SearchSummary& Summary() {
    summary.stopped = stopped;
    if (cutAt && !stopped) summary.cut = SourceCut{*size, *cutAt};
    return summary;
  }

  // A pass read its source to endedAt.
  void Ended(std::uint64_t endedAt) {
    if (size && endedAt < *size) cutAt = std::min(cutAt.value_or(endedAt), endedAt);
  }
  // Whether the search ends here, the sink having answered Stop.
  bool Stopped() {
    stopped = true;
    return true;
  }
};

// One pass over the source in sequence with what makeMatch makes from the shift and the first
// read; whether the search ends with it: it reported a record, or the sink answered Stop.
// When shift is empty, it is set to the file's, decided from the file's head.
template <class MakeMatch>
bool Pass(ByteSource& source, const std::string& path, ResultSink& sink, ResultSink& records, const SearchOptions& options,
          const MakeMatch& makeMatch, std::optional<unsigned char>& shift, const RecordSpans& spans, PassEnds& ends) {
  RollingWindow window(source, options);
  // A stop before the scan: what the window read counts.
  const auto stopped = [&] {
    ends.Count(window.dataEnd(), 0, 0);
    return ends.Stopped();
  };
  if (Fill(window, sink, window.origin()) == SinkReply::Stop) return ends.Stopped();
  std::exception_ptr pending;
  if (!shift) {
    // The first read may bring less than the head. A file is read there at offsets, so the
    // scan's own reads stay as they are; a pipe's window reads on, scanning nothing, until it
    // holds the head or the pipe ends (its bytes stay there for the scan).
    const std::size_t head = HeadSize(options);
    std::string_view headBytes = window.Held(head);
    std::string readAt;
    if (!options.shift && headBytes.size() < head && !window.ended()) {
      if (PositionalSource* file = source.Positional()) {
        if (sink.Progress() == SinkReply::Stop) return stopped();  // a read of the sample, as any other
        readAt = ReadHead(*file, head).value_or(std::string());
        headBytes = readAt;
      } else {
        try {
          while (!window.ended() && window.dataEnd() - window.origin() < head) {
            if (Fill(window, sink, window.origin()) == SinkReply::Stop) return stopped();
          }
        } catch (const DirectoryError&) {
          pending = std::current_exception();  // raised after the records before it
        }
        headBytes = window.Held(head);
      }
    }
    shift = FileShift(headBytes, source, sink, options, ends.summary);
    if (!shift) return stopped();  // stopped during the sample
  }
  // The words go into stored form with that shift; the lead is chosen from the first read.
  auto match = makeMatch(*shift, window.Held(LeadSample));
  const RecordKind kind = KindOf(match);
  BasicRecordMatcher matcher(std::move(match), window.origin(), RecordDecoder(*shift), records, options.maxRecordSize,
                             path, kind, &spans);
  if (ends.counting) matcher.CountRest();
  const SinkReply reply = ScanWindow(window, matcher, sink, pending);
  const std::uint64_t found = matcher.reported() + matcher.counted();
  ends.Count(window.dataEnd(), matcher.tested(), found);
  if (reply == SinkReply::Stop) return ends.Stopped();
  ends.Ended(window.dataEnd());
  return found > 0;
}

// What a search in ranges reads of the file's start, once, in its first pass: its first read
// at offset 0 (the lead is chosen from it), and the shift told from it.
struct FileStart {
  std::string first;  // nothing when that read failed: the scan meets the failure in its place
  std::optional<unsigned char> shift;
  // The first read brought nothing though the size says more: the file ended there, as a
  // first read in sequence that brings nothing ends it, so the pass that made it finds
  // nothing (a pass after it reads the file again).
  bool endedAtStart = false;
  // The sink answered Stop before one of the sample's reads: the search ends there, quietly.
  bool stopped = false;
};

// Reads what the lead is chosen from, and tells the shift from the head's pieces and the far
// ones: the rest of the head is never read, as the sample needs only its pieces (fresh memory
// for a whole megabyte costs more than telling the shift).
void ReadStart(FileStart& start, const RangePlan& plan, ByteSource& source, ResultSink& sink,
               const SearchOptions& options, SearchSummary& summary) {
  // The first read in sequence is where the lead is chosen from; here a head's worth, which
  // the sample may need too, unless the shift is given.
  const std::size_t lead =
      std::min(LeadSample, options.shift ? options.readSize : std::max(options.readSize, HeadSize(options)));
  if (sink.Progress() == SinkReply::Stop) {  // a read, as any other
    start.stopped = true;
    return;
  }
  std::optional<std::string> head = ReadHead(*plan.source, lead);
  start.endedAtStart = head && head->empty();
  if (head) start.first = std::move(*head);
  if (options.shift) {
    start.shift = *options.shift;
    summary.shift = ShiftVerdict::Given;
    summary.shiftUsed = start.shift;
    return;
  }
  // As if the whole head had been read in one go: what it gets ends it (nothing when it failed).
  const std::string_view first = start.first;
  const std::size_t headSize = first.size() < lead ? first.size()
                                                   : static_cast<std::size_t>(std::min<std::uint64_t>(HeadSize(options), plan.size));
  std::string piece;
  ShiftSample sample;
  const SampleGoOn goOn = ProgressOf(sink);
  // Every piece lies within headSize: where the first read holds it, it is taken from there;
  // each read of another asks the sink first, and after a Stop none is read.
  AddHead(sample, headSize, [&](std::size_t offset, std::size_t length) {
    if (offset + length <= first.size()) return first.substr(offset, length);
    if (start.stopped || !goOn()) {
      start.stopped = true;
      return std::string_view();
    }
    return ReadPiece(*plan.source, piece, offset, length);
  });
  if (start.stopped || !AddPastHead(sample, source, goOn)) {
    start.stopped = true;
    return;
  }
  start.shift = TellShiftInto(sample, sink, summary);
}

// The match of a pass in ranges with its shift, made on the calling thread while the scans
// make their first reads; each scan waits for it after its first read, then copies it. Empty
// when none was made: the scans then end with nothing. counting: the sink answered Count by
// then, so the scans count from their first record.
template <class Match>
struct ShiftedMatch {
  unsigned char shift;
  Match match;
  bool counting;
};
template <class Match>
using MatchPromise = std::promise<std::optional<ShiftedMatch<Match>>>;
template <class Match>
using MatchFuture = std::shared_future<std::optional<ShiftedMatch<Match>>>;

// A worker's scan of its ranges: one window and one matcher, with its own copy of the match,
// moved from range to range. Its first read comes before the match does.
template <class Match>
class WindowScanner final : public RangeScanner {
 public:
  WindowScanner(ByteSource& source, ResultSink& sink, const SearchOptions& options, const std::string& path,
                MatchFuture<Match> match, std::atomic<std::uint64_t>& tested, const RecordSpans& spans)
      : window_(source, options), sink_(sink), options_(options), path_(path), match_(std::move(match)),
        tested_(tested), spans_(spans) {}

  void Scan(std::uint64_t windowStart, std::uint64_t recordStart) override {
    window_.Restart(windowStart);
    const SinkReply first = Fill(window_, sink_, window_.origin());
    if (first == SinkReply::Stop || !MakeMatcher()) return;
    matcher_->Restart(recordStart);
    matcher_->TakeCounted();  // left untold by a scan that stopped: not this range's
    if (first == SinkReply::Count) matcher_->CountRest();
    // The records it tested, for the summary, however the scan ends.
    struct Tally {
      BasicRecordMatcher<Match>& matcher;
      std::atomic<std::uint64_t>& tested;
      ~Tally() { tested.fetch_add(matcher.TakeTested(), std::memory_order_relaxed); }
    } tally{*matcher_, tested_};
    ScanWindow(window_, *matcher_, sink_);
  }
  void Prepare() override { MakeMatcher(); }

 private:
  // The matcher, made once the match is there; false when none was made.
  bool MakeMatcher() {
    if (matcher_) return true;
    const std::optional<ShiftedMatch<Match>>& match = match_.get();
    if (!match) return false;
    matcher_.emplace(match->match, 0, RecordDecoder(match->shift), sink_, options_.maxRecordSize, path_,
                     KindOf(match->match), &spans_);
    if (match->counting) matcher_->CountRest();
    return true;
  }

  RollingWindow window_;
  ResultSink& sink_;
  const SearchOptions& options_;
  const std::string& path_;
  MatchFuture<Match> match_;
  std::atomic<std::uint64_t>& tested_;
  const RecordSpans& spans_;
  std::optional<BasicRecordMatcher<Match>> matcher_;
};

// The same pass over ranges of the file on several threads. The match is made once, so the
// lead is chosen once, and each thread scans with a copy of it. The first pass reads the
// file's start and tells the shift on the calling thread while the threads make their first
// reads, which need neither; a later pass finds both told. Whether the search ends with it,
// as Pass.
template <class MakeMatch>
bool RangePass(const RangePlan& plan, FileStart& start, ByteSource& source, const std::string& path, ResultSink& sink,
               ResultSink& records, const SearchOptions& options, const SearchHooks& hooks, const MakeMatch& makeMatch,
               const RecordSpans& spans, PassEnds& ends) {
  using Match = std::remove_cvref_t<std::invoke_result_t<const MakeMatch&, unsigned char, std::string_view>>;
  MatchPromise<Match> promise;
  MatchFuture<Match> match = promise.get_future().share();
  std::atomic<std::uint64_t> tested{0};  // records the scans tested, added as each range ends
  bool promised = false;  // meanwhile ran, and set the promise
  const auto meanwhile = [&] {
    // Run again after a std::bad_alloc, once the threads are joined: a fresh promise for the
    // scan on this thread alone, made after this.
    if (promised) {
      promise = MatchPromise<Match>();
      match = promise.get_future().share();
    }
    promised = true;
    // However this ends, no scan waits on for a match: without one, they end with nothing.
    bool set = false;
    struct Unset {
      MatchPromise<Match>& promise;
      const bool& set;
      ~Unset() {
        if (!set) promise.set_value(std::nullopt);
      }
    } unset{promise, set};
    const bool first = !start.shift;
    if (first) ReadStart(start, plan, source, sink, options, ends.summary);
    if (first && start.stopped) return false;
    if (first && start.endedAtStart) {
      ends.Ended(0);
      return false;
    }
    const std::string_view sample = std::string_view(start.first).substr(0, LeadSample);
    promise.set_value(ShiftedMatch<Match>{*start.shift, makeMatch(*start.shift, sample), ends.counting});
    set = true;
    return true;
  };
  const RangesEnd end = ScanRanges(
      plan, options, sink,
      [&](ByteSource& range, ResultSink& rangeSink) {
        return std::make_unique<WindowScanner<Match>>(range, rangeSink, options, path, match, tested, spans);
      },
      meanwhile, hooks, &spans, RecordsTo{&records, &ends.counting});
  ends.Count(end.bytesRead, tested.load(), end.delivered + end.counted);
  if (end.stopped || start.stopped) return ends.Stopped();
  if (end.cutAt) ends.Ended(*end.cutAt);
  return end.delivered + end.counted > 0;
}

// Passes the similar pass's events on, with BeginSimilar before the first record, delivered
// or counted.
class SimilarSink final : public ResultSink {
 public:
  explicit SimilarSink(ResultSink& sink) : sink_(sink) {}
  // Whether a similar entry was found.
  bool begun() const { return begun_; }
  SinkReply Record(const FoundRecord& record) override {
    Begin();
    return sink_.Record(record);
  }
  void Counted(std::uint64_t records) override {
    Begin();
    sink_.Counted(records);
  }
  SinkReply Progress() override { return sink_.Progress(); }

 private:
  void Begin() {
    if (!begun_) {
      begun_ = true;
      sink_.BeginSimilar();
    }
  }
  ResultSink& sink_;
  bool begun_ = false;
};

}  // namespace

namespace {

// The search's passes: exact, then similar ones when nothing exact was found; how each ended
// goes into ends.
void Passes(const PreparedQuery& query, ByteSource& source, const std::string& path, ResultSink& sink, ResultSink& records,
            const SearchOptions& options, const SearchHooks& hooks, const RecordSpans& spans, PassEnds& ends) {
  // A block size of 0 takes no block, so nothing is read.
  if (query.empty() || options.blockSize == 0) return;

  // A large file that can be read at offsets is scanned in ranges on several threads. Its
  // first read, and the shift and the lead decided from it, come once, from the file's start,
  // in the first pass; every pass uses them. In sequence, the exact pass sets the shift from
  // the file's head; the similar pass reuses it.
  std::optional<RangePlan> plan = PlanRanges(source, options);
  if (plan && sink.Progress() == SinkReply::Stop) {  // as before the first read in sequence
    ends.Stopped();
    return;
  }
  // A sink that counts from the start leaves the calling thread idle: a worker takes its core.
  if (plan && ends.counting) plan = PlanRanges(source, options, false);
  FileStart start;
  std::optional<unsigned char>& shift = start.shift;
  const auto pass = [&](ResultSink& passSink, ResultSink& passRecords, const auto& makeMatch) {
    return plan ? RangePass(*plan, start, source, path, passSink, passRecords, options, hooks, makeMatch, spans, ends)
                : Pass(source, path, passSink, passRecords, options, makeMatch, shift, spans, ends);
  };

  // The words in stored form with the file's shift, the lead chosen from the first read.
  const auto exactWords = [&](unsigned char fileShift, std::string_view sample) {
    return ExactWords(query, fileShift, sample);
  };
  // A sink that takes no similar entries gets the exact pass alone.
  if (!sink.TakesSimilar()) {
    pass(sink, records, exactWords);
    return;
  }
  // The query in the file's stored form, made once the shift is known: every pass and thread
  // borrows it (one shift for the search, so it is made once).
  std::optional<StoredQuery> stored;
  const auto storedWith = [&](unsigned char fileShift) -> const StoredQuery& {
    if (!stored || stored->shift() != fileShift) stored.emplace(query, fileShift);
    return *stored;
  };
  // When the query has other readings, the exact pass also learns whether a record holds the
  // words in one: when none does, the similar pass is left out, and the file read once less.
  ReadingsFound found;
  const auto exact = [&](unsigned char fileShift, std::string_view sample) {
    std::optional<SimilarWords> similar;
    if (HasOtherReadings(query, fileShift)) similar.emplace(storedWith(fileShift), sample, options.maxRecordSize);
    return ExactAndReadings(exactWords(fileShift, sample), std::move(similar), found);
  };
  if (pass(sink, records, exact)) return;

  // Nothing as typed: similar entries, the query may mean something else and the source can
  // be read again (in ranges it is read at offsets).
  const bool other = HasOtherReadings(query, *shift), typo = MayHaveTypo(query, *shift);
  if (!other && !typo) return;
  if (!plan && !source.Rewind()) {
    ends.summary.similar = SimilarEnd::NeedRewind;
    return;
  }
  SimilarSink similarSink(sink);
  // The similar pass ended with a record, or a stop.
  const auto similarEnded = [&] {
    if (similarSink.begun()) ends.summary.similar = SimilarEnd::Found;
  };
  const auto similar = [&](unsigned char fileShift, std::string_view sample) {
    return SimilarWords(storedWith(fileShift), sample, options.maxRecordSize);
  };
  const bool readingsPass = other && found.readings.load();
  if (readingsPass && pass(similarSink, similarSink, similar)) return similarEnded();
  // Nothing in any reading either: the words with one typo, as a last pass.
  const auto typos = [&](unsigned char fileShift, std::string_view sample) {
    return TypoWords(storedWith(fileShift), sample, options.maxRecordSize);
  };
  if (typo && (!readingsPass || plan || source.Rewind()) && pass(similarSink, similarSink, typos)) return similarEnded();
  ends.summary.similar = SimilarEnd::NoneFound;
}

}  // namespace

namespace {

// One search of the prepared query, with the tests' hooks (none from the program).
void Run(const PreparedQuery& query, ByteSource& source, const std::string& path, ResultSink& sink,
         const SearchOptions& options, const SearchHooks& hooks) {
  PassEnds ends;
  // The size the search starts with, before its first read: a file that is shorter when read
  // was cut meanwhile.
  if (PositionalSource* file = source.Positional()) ends.size = file->SizeHint();
  const QuerySpans spans(query);  // reads nothing of the query unless a sink asks
  CountingGate gate(sink, ends.counting);
  // The records of the exact pass go to the sink itself, not through the gate: a call more
  // for each record cost the calling thread a quarter of a broad query's time. A Count the
  // gate holds from a progress stops the scans' records first (CountRest, RecordsTo).
  Passes(query, source, path, gate, sink, options, hooks, spans, ends);
  sink.Finished(ends.Summary());
}

}  // namespace

void SearchSource(const PreparedQuery& query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options) {
  Run(query, source, path, sink, options, SearchHooks{});
}

void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options, const SearchHooks& hooks) {
  Run(PreparedQuery(query), source, path, sink, options, hooks);
}

void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options) {
  SearchSource(PreparedQuery(query), source, path, sink, options);
}

void SearchDirectory(const PreparedQuery& query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  if (query.empty()) {  // a blank query opens nothing
    sink.Finished(SearchSummary{});
    return;
  }
  FileSource file(fileName);
  SearchSource(query, file, fileName, sink, options);
}

void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  SearchDirectory(PreparedQuery(query), fileName, sink, options);
}

}  // namespace velmorin

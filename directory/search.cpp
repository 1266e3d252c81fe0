#include "directory/search.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/ranges/parallel_search.h"
#include "directory/query/readings.h"
#include "directory/text/record_decoder.h"
#include "directory/scan/exact_and_readings.h"
#include "directory/scan/record_matcher.h"
#include "directory/scan/rolling_window.h"
#include "directory/text/shift.h"
#include "directory/scan/similar_words.h"
#include "directory/scan/typo_words.h"

namespace velmorin {

namespace {

// The file's shift, decided once a search: forced by the options, else the one the file was
// written with, told from its head and pieces of the rest; CodecShift when that cannot be
// told, and then the sink hears so.
unsigned char FileShift(std::string_view head, ByteSource& source, ResultSink& sink, const SearchOptions& options) {
  if (options.shift) return *options.shift;
  const ShiftGuess guess = DetectShift(ShiftSampleOf(head, source));
  if (!guess.detected && guess.sampleBytes > 0) sink.ShiftUntold(guess.shift);
  return guess.shift;
}

// The head the shift is told from: the first megabyte, as far as the window holds it unscanned.
std::size_t HeadSize(const SearchOptions& options) { return std::min(ShiftHeadSize, options.maxRecordSize); }

// The file's first size bytes, in one read at offset 0 apart from the scan's own reads (a
// file gives them all at once): fewer when it ends; nothing when that read fails (the scan
// meets the failure in its place, after the records before it).
std::optional<std::string> ReadHead(PositionalSource& file, std::size_t size) {
  std::string bytes(size, '\0');
  try {
    bytes.resize(file.ReadAt(bytes.data(), size, 0));
  } catch (const DirectoryError&) {
    return std::nullopt;
  }
  return bytes;
}

// Reports, through the matcher, every record the window's source holds, until it ends or
// the sink answers Stop (to a record or to the progress before a read): then Stop. A read that
// failed before the scan began (pending) is raised where the scan would read next.
template <class Matcher>
SinkReply ScanWindow(RollingWindow& window, Matcher& matcher, std::exception_ptr pending = nullptr) {
  while (matcher.ScanTaken(window) == SinkReply::GoOn) {
    if (window.ended()) return SinkReply::GoOn;
    if (pending) std::rethrow_exception(pending);
    matcher.Settle(window);
    if (window.Fill(matcher.keepFrom()) == SinkReply::Stop) break;
  }
  return SinkReply::Stop;
}

// One pass over the source in sequence with what makeMatch makes from the shift and the first
// read; whether the search ends with it: it reported a record, or the sink answered Stop.
// When shift is empty, it is set to the file's, decided from the file's head.
template <class MakeMatch>
bool Pass(ByteSource& source, const std::string& path, ResultSink& sink, const SearchOptions& options,
          const MakeMatch& makeMatch, std::optional<unsigned char>& shift) {
  RollingWindow window(source, sink, options);
  if (window.Fill(window.origin()) == SinkReply::Stop) return true;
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
        readAt = ReadHead(*file, head).value_or(std::string());
        headBytes = readAt;
      } else {
        try {
          while (!window.ended() && window.dataEnd() - window.origin() < head) {
            if (window.Fill(window.origin()) == SinkReply::Stop) return true;
          }
        } catch (const DirectoryError&) {
          pending = std::current_exception();  // raised after the records before it
        }
        headBytes = window.Held(head);
      }
    }
    shift = FileShift(headBytes, source, sink, options);
  }
  // The words go into stored form with that shift; the lead is chosen from the first read.
  BasicRecordMatcher matcher(makeMatch(*shift, window.Held(LeadSample)), window.origin(), RecordDecoder(*shift), sink,
                             options.maxRecordSize, path);
  return ScanWindow(window, matcher, pending) == SinkReply::Stop || matcher.reported();
}

// A worker's scan of its ranges: one window and one matcher, with its own copy of the match,
// moved from range to range.
template <class Match>
class WindowScanner final : public RangeScanner {
 public:
  WindowScanner(ByteSource& source, ResultSink& sink, const SearchOptions& options, unsigned char shift,
                const std::string& path, const Match& match)
      : window_(source, sink, options), matcher_(match, 0, RecordDecoder(shift), sink, options.maxRecordSize, path) {}

  void Scan(std::uint64_t windowStart, std::uint64_t recordStart) override {
    window_.Restart(windowStart);
    matcher_.Restart(recordStart);
    if (window_.Fill(window_.origin()) == SinkReply::GoOn) ScanWindow(window_, matcher_);
  }

 private:
  RollingWindow window_;
  BasicRecordMatcher<Match> matcher_;
};

// The same pass over ranges of the file on several threads, with the shift and the first
// read given: the match is made once, so the lead is chosen once, and each thread scans with
// a copy of it. Whether the search ends with it, as Pass.
template <class MakeMatch>
bool RangePass(const RangePlan& plan, std::string_view first, unsigned char shift, const std::string& path,
               ResultSink& sink, const SearchOptions& options, const MakeMatch& makeMatch) {
  const auto match = makeMatch(shift, first.substr(0, LeadSample));
  using Match = std::remove_const_t<decltype(match)>;
  const RangesEnd end = ScanRanges(plan, options, sink, [&](ByteSource& range, ResultSink& rangeSink) {
    return std::make_unique<WindowScanner<Match>>(range, rangeSink, options, shift, path, match);
  });
  return end.stopped || end.delivered > 0;
}

// Passes the similar pass's events on, with BeginSimilar before the first record.
class SimilarSink final : public ResultSink {
 public:
  explicit SimilarSink(ResultSink& sink) : sink_(sink) {}
  SinkReply Record(std::string_view line) override {
    if (!begun_) {
      begun_ = true;
      sink_.BeginSimilar();
    }
    return sink_.Record(line);
  }
  SinkReply Progress() override { return sink_.Progress(); }

 private:
  ResultSink& sink_;
  bool begun_ = false;
};

}  // namespace

void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options) {
  const std::vector<std::string> words = QueryWords(query);
  // A block size of 0 takes no block, so nothing is read.
  if (words.empty() || options.blockSize == 0) return;

  // A large file that can be read at offsets is scanned in ranges on several threads. Its
  // first read, and the shift and the lead decided from it, come once, from the file's start,
  // before any range; both passes use them.
  const std::optional<RangePlan> plan = PlanRanges(source, options);
  if (plan && sink.Progress() == SinkReply::Stop) return;  // as before the first read in sequence
  std::optional<std::string> head =
      plan ? ReadHead(*plan->source, options.shift ? options.readSize : std::max(options.readSize, HeadSize(options)))
           : std::nullopt;
  // The first read, at offset 0, brought nothing though the size says more: the file ended
  // there, as a first read in sequence that brings nothing ends it, so the pass over it finds
  // nothing (a pass after it reads the file again). A failed read is met by the scan instead.
  const bool endedAtStart = head && head->empty();
  const std::string first = head ? std::move(*head) : std::string();  // no copy of the megabyte
  // In sequence, the exact pass sets it from the file's head; the similar pass reuses it.
  std::optional<unsigned char> shift;
  if (plan) shift = FileShift(std::string_view(first).substr(0, HeadSize(options)), source, sink, options);
  const auto pass = [&](ResultSink& passSink, const auto& makeMatch) {
    return plan ? RangePass(*plan, first, *shift, path, passSink, options, makeMatch)
                : Pass(source, path, passSink, options, makeMatch, shift);
  };

  // A sink that takes no similar entries gets the exact pass alone.
  if (!sink.TakesSimilar()) {
    if (endedAtStart) return;
    pass(sink, [&](unsigned char fileShift, std::string_view sample) {
      return ExactWords(StoredWords(words, fileShift), sample);
    });
    return;
  }
  // When the query has other readings, the exact pass also learns whether a record holds the
  // words in one: when none does, the similar pass is left out, and the file read once less.
  const Readings readings = QueryReadings(query);
  ReadingsFound found;
  const auto exact = [&](unsigned char fileShift, std::string_view sample) {
    std::optional<SimilarWords> similar;
    if (HasOtherReadings(readings, fileShift)) similar.emplace(readings, fileShift, sample, options.maxRecordSize);
    return ExactAndReadings(ExactWords(StoredWords(words, fileShift), sample), std::move(similar), found);
  };
  if (!endedAtStart && pass(sink, exact)) return;

  // Nothing as typed: similar entries, the query may mean something else and the source can
  // be read again (in ranges it is read at offsets).
  const bool other = HasOtherReadings(readings, *shift), typo = MayHaveTypo(readings, *shift);
  if (!other && !typo) return;
  if (!plan && !source.Rewind()) return sink.SimilarNeedRewind();
  SimilarSink similarSink(sink);
  const auto similar = [&](unsigned char fileShift, std::string_view sample) {
    return SimilarWords(readings, fileShift, sample, options.maxRecordSize);
  };
  const bool readingsPass = other && found.readings.load();
  if (readingsPass && pass(similarSink, similar)) return;
  // Nothing in any reading either: the words with one typo, as a last pass.
  const auto typos = [&](unsigned char fileShift, std::string_view sample) {
    return TypoWords(readings, fileShift, sample, options.maxRecordSize);
  };
  if (typo && (!readingsPass || plan || source.Rewind()) && pass(similarSink, typos)) return;
  sink.NoSimilar();
}

ShiftSample ShiftSampleOf(std::string_view head, ByteSource& source) {
  ShiftSample sample = HeadSample(head);
  PositionalSource* const file = source.Positional();
  if (file == nullptr) return sample;
  const std::vector<std::uint64_t> offsets = FarPieceOffsets(file->SizeHint());
  std::string piece(offsets.empty() ? 0 : ShiftFarPieceSize, '\0');
  for (const std::uint64_t offset : offsets) {
    try {
      AddPiece(sample, std::string_view(piece.data(), file->ReadAt(piece.data(), piece.size(), offset)));
    } catch (const DirectoryError&) {
      // Left out: the scan meets the failure where it lies, after the records before it.
    }
  }
  return sample;
}

void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  if (QueryWords(query).empty()) return;  // a blank query opens nothing
  FileSource file(fileName);
  SearchSource(query, file, fileName, sink, options);
}

}  // namespace velmorin

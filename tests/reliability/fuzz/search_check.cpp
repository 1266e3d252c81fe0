#include "tests/reliability/fuzz/search_check.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sstream>
#include <vector>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/base/error.h"
#include "directory/query/readings.h"
#include "directory/search.h"
#include "directory/text/shift.h"
#include "tests/support/sources.h"
#include "tests/support/similar_oracle.h"
#include "tests/support/support.h"

namespace velmorin::testing {
namespace {

// Layout of an input: blockSize, readSize, maxRecordSize, flags, failAt, stopAfter, query length;
// then the query, then the directory file. Flags: bits 0-4 the read chunk, 5 reads fail,
// 6 the sink throws rather than stops, 7 the query is UTF-8. stopAfter: bits 0-3 the line
// (in the progress runs, the call of Progress), bit 7 the sink takes similar entries.
struct Plan {
  SearchOptions options;
  std::size_t chunk = 0;              // most bytes one Read delivers; 0 is no limit
  std::optional<std::size_t> failAt;  // reads fail with EIO once this many bytes went
  std::size_t stopAfter = 0;          // the sink ends the search at this line; 0 never
  bool atProgress = false;            // ... at this call of Progress instead
  bool sinkThrows = false;            // ... by throwing rather than answering Stop
  bool similar = false;               // the sink takes similar entries
  unsigned char shift = CodecShift;   // the file was written with it
  // The sink takes the text of this many records, then only counts (Count); 0: none, it counts
  // from its first Progress. Empty: it takes every record's text.
  std::optional<std::size_t> countAfter;
};

// Where the sink heard that similar entries follow, among its lines.
constexpr std::string_view SimilarMark = "<similar>";

// What the sink throws to end a search, so it cannot be mistaken for a library error.
struct SinkQuit {};

struct Outcome {
  std::vector<std::string> lines;
  std::uint64_t counted = 0;  // records the sink was told of by Counted, once it counted
  int code = 0;  // 0: no error; -1: the sink's own exception
  std::string message;
  bool heardAfterEnd = false;  // the sink was called after it ended the search: never right
  bool misheard = false;       // a record after Count, the summary's found not what came: never right

  bool operator==(const Outcome&) const = default;
};

// The finished records of file that hold every word, each with its separator's offset.
std::vector<std::pair<std::size_t, std::string>> Matches(std::string_view query, std::string_view file,
                                                         unsigned char shift) {
  std::vector<std::pair<std::size_t, std::string>> found;
  for (std::size_t start = 0, sep; (sep = file.find('\0', start)) != std::string_view::npos; start = sep + 1) {
    for (std::string& line : OracleSearch(query, file.substr(start, sep - start + 1), shift)) {
      found.emplace_back(sep, std::move(line));
    }
  }
  return found;
}

// The search's documented behaviour, written plainly. The file is taken in blocks of
// blockSize bytes. The first record longer than maxRecordSize (an unterminated tail included)
// ends the search at its start, once the block holding its first byte past the bound is
// taken: every record before it was delivered, none after. A read that fails ends it after
// every record of the blocks taken whole was delivered, and perhaps those of the part of a
// block that arrived before the failure: each such outcome is accepted.
std::vector<Outcome> Acceptable(std::string_view query, std::string_view file, const Plan& plan) {
  if (plan.countAfter) {
    // A sink that counts gets the same records, the first ones as lines (after the similar
    // mark, which is no record) and the rest as a number.
    Plan taking = plan;
    taking.countAfter.reset();
    std::vector<Outcome> outcomes = Acceptable(query, file, taking);
    for (Outcome& out : outcomes) {
      const std::size_t keep = *plan.countAfter + (!out.lines.empty() && out.lines.front() == SimilarMark);
      if (out.lines.size() <= keep) continue;
      out.counted = out.lines.size() - keep;
      out.lines.resize(keep);
    }
    return outcomes;
  }
  if (plan.atProgress && plan.stopAfter != 0) {
    // Which lines come before the planned call depends on the reads (in ranges, on timing
    // too), which the model does not follow: the search ends as it would without that end, or
    // after any first lines of that, quietly (with the sink's exception when it throws).
    Plan unended = plan;
    unended.stopAfter = 0;
    std::vector<Outcome> outcomes = Acceptable(query, file, unended);
    for (std::size_t i = 0, n = outcomes.size(); i < n; ++i) {
      for (std::size_t count = 0; count <= outcomes[i].lines.size(); ++count) {
        Outcome out;
        out.lines.assign(outcomes[i].lines.begin(), outcomes[i].lines.begin() + static_cast<std::ptrdiff_t>(count));
        out.code = plan.sinkThrows ? -1 : 0;
        outcomes.push_back(std::move(out));
      }
    }
    return outcomes;
  }
  const bool noWords =
      std::all_of(query.begin(), query.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
  if (noWords) return {Outcome{}};  // the source is never touched
  const std::optional<std::size_t> overlong = OverlongStart(file, plan.options.maxRecordSize);
  Outcome end;
  std::size_t surely = file.size(), perhaps = file.size();  // records closed before these went out
  const std::size_t bs = plan.options.blockSize;
  for (std::size_t start = 0; start < file.size(); start += bs) {
    const std::size_t blockEnd = std::min(start + bs, file.size());
    if (plan.failAt && *plan.failAt < file.size() && blockEnd > *plan.failAt) {
      surely = start;
      perhaps = std::min(*plan.failAt, overlong.value_or(file.size()));
      end.code = EIO;
      end.message = "Read error";
      break;
    }
    if (overlong && blockEnd > *overlong + plan.options.maxRecordSize) {
      surely = perhaps = *overlong;
      end.code = EOVERFLOW;
      end.message = OverlongMessage(*overlong, plan.options.maxRecordSize);
      break;
    }
  }
  const auto matches = Matches(query, file.substr(0, perhaps), plan.shift);
  if (matches.empty() && end.code == 0 && plan.similar) {
    // Nothing as typed and nothing went wrong: the second pass reads the same bytes the same
    // way, so it too ends cleanly, with the similar entries after the mark, if there are any.
    Outcome out;
    for (std::string& display : SimilarLines(query, file, plan.shift)) {
      if (out.lines.empty()) out.lines.emplace_back(SimilarMark);  // before the first, if any
      out.lines.push_back(std::move(display));
      if (plan.stopAfter != 0 && out.lines.size() - 1 == plan.stopAfter) {
        out.code = plan.sinkThrows ? -1 : 0;
        break;
      }
    }
    return {out};
  }
  std::size_t fewest = 0;
  while (fewest < matches.size() && matches[fewest].first < surely) ++fewest;
  std::vector<Outcome> outcomes;
  for (std::size_t count = fewest; count <= matches.size(); ++count) {
    Outcome out = end;
    for (std::size_t i = 0; i < count; ++i) out.lines.push_back(matches[i].second);
    if (plan.stopAfter != 0 && count >= plan.stopAfter) {
      out.lines.resize(plan.stopAfter);  // the sink ended it first
      out.code = plan.sinkThrows ? -1 : 0;
      out.message.clear();
    }
    outcomes.push_back(std::move(out));
  }
  return outcomes;
}

// Collects the lines; ends the search at the planned line (the mark not counted), or at the
// planned call of Progress.
class PlannedSink final : public ResultSink {
 public:
  PlannedSink(Outcome& out, const Plan& plan) : out_(out), plan_(plan) {}
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    Heard();
    out_.misheard = out_.misheard || counting_;
    out_.lines.emplace_back(line);
    if (plan_.countAfter && ++taken_ == *plan_.countAfter) {
      counting_ = true;
      return SinkReply::Count;
    }
    return plan_.atProgress ? SinkReply::GoOn : Planned();
  }
  SinkReply Progress() override {
    Heard();
    const SinkReply planned = plan_.atProgress ? Planned() : SinkReply::GoOn;
    if (planned == SinkReply::Stop || plan_.countAfter != 0u) return planned;
    counting_ = true;
    return SinkReply::Count;
  }
  void Counted(std::uint64_t records) override {
    Heard();
    out_.misheard = out_.misheard || !counting_ || records == 0;
    out_.counted += records;
  }
  bool TakesSimilar() const override { return plan_.similar; }
  void BeginSimilar() override {
    Heard();
    out_.misheard = out_.misheard || out_.counted > 0;  // it comes before the first similar one
    out_.lines.emplace_back(SimilarMark);
  }
  // The one call that comes after a stop.
  void Finished(const SearchSummary& summary) override {
    const auto marks = static_cast<std::size_t>(std::count(out_.lines.begin(), out_.lines.end(), SimilarMark));
    out_.misheard = out_.misheard || summary.found != out_.lines.size() - marks + out_.counted;
  }

 private:
  void Heard() { out_.heardAfterEnd = out_.heardAfterEnd || ended_; }
  SinkReply Planned() {
    if (plan_.stopAfter == 0 || ++count_ < plan_.stopAfter) return SinkReply::GoOn;
    ended_ = true;
    if (plan_.sinkThrows) throw SinkQuit{};
    return SinkReply::Stop;
  }

  Outcome& out_;
  const Plan& plan_;
  std::size_t count_ = 0;
  std::size_t taken_ = 0;
  bool ended_ = false;
  bool counting_ = false;
};

Outcome Actual(std::string_view query, std::string_view file, const Plan& plan) {
  Outcome out;
  // Reads in chunks, failing like a broken disk when told to.
  ShapedSource source(file, {.chunk = plan.chunk, .failAt = plan.failAt, .code = EIO});
  PlannedSink sink(out, plan);
  try {
    SearchSource(query, source, "velmorin.tel", sink, plan.options);
  } catch (const DirectoryError& e) {
    out.code = e.code();
    out.message = e.what();
    if (e.path() != "velmorin.tel") out.message += " [path " + e.path() + "]";
  } catch (const SinkQuit&) {
    out.code = -1;
  }
  return out;
}

std::string Describe(const Outcome& o) {
  std::ostringstream s;
  s << o.lines.size() << " lines, " << o.counted << " counted, code " << o.code << " [" << o.message << "]"
    << (o.heardAfterEnd ? ", the sink called after it ended the search" : "")
    << (o.misheard ? ", a call out of the contract's order or a wrong summary" : "");
  return s.str();
}

}  // namespace

std::string CheckSearchInput(std::string_view input) {
  if (input.size() < FuzzHeaderSize) return "";
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
  const std::size_t queryLength = std::min<std::size_t>(byte(6), input.size() - FuzzHeaderSize);
  const std::string_view typed = input.substr(FuzzHeaderSize, queryLength);
  // With the flag, the query bytes are UTF-8 as the window and the console tool take them.
  const std::string converted = byte(3) & 0x80 ? QueryFromUtf8(typed) : std::string(typed);
  const std::string_view query = converted;
  const std::string_view file = input.substr(FuzzHeaderSize + queryLength);

  Plan small;
  small.options = {.blockSize = 1u + byte(0) % 32, .readSize = 1u + byte(1) % 48, .maxRecordSize = 1u + byte(2)};
  small.chunk = 1u + (byte(3) & 0x1F);
  if (byte(3) & 0x20) small.failAt = byte(4) * 5u;
  small.sinkThrows = (byte(3) & 0x40) != 0;
  small.stopAfter = byte(5) % 16;
  small.similar = (byte(5) & 0x80) != 0;
  // The shift is given: a few random bytes may well read as text with another one, and how the
  // search tells a file's shift has tests of its own.
  small.options.shift = CodecShift;

  Plan normal = small;
  normal.options = {.shift = CodecShift};
  normal.chunk = 0;
  Plan mixed = small;  // the program's blocks with a record bound the input can reach
  mixed.options.blockSize = BlockSize;
  mixed.options.readSize = byte(1) % 2 ? BlockSize : SearchOptions{}.readSize;

  Plan ranges = small;  // the small run through ranges of the file on 1 to 8 threads
  ranges.options.threads = 1u + byte(5) / 16 % 8;
  ranges.options.rangeSize = 1u + byte(4) % 64;
  ranges.options.parallelFrom = 0;

  // The small run over the same entries written with another shift, read with it forced: each
  // stored byte moves by the difference, separators stay. A file with a byte that would move
  // onto a separator holds the new shift in an entry, which no file can: that run is left out.
  Plan shifted = small;
  shifted.shift = ShiftCandidates[byte(0) / 32 + byte(2) % 4 * 8];
  shifted.options.shift = shifted.shift;
  shifted.similar = false;  // readings mark words by the default shift; the exact rule suffices
  std::string shiftedFile(file);
  bool shiftable = true;
  for (char& c : shiftedFile) {
    if (c == '\0') continue;
    c = static_cast<char>(static_cast<unsigned char>(c) + CodecShift - shifted.shift);
    shiftable = shiftable && c != '\0';
  }

  // The small runs, in sequence and in ranges, with the sink ending the search at a call of
  // Progress rather than at a line.
  Plan progress = small;
  progress.atProgress = true;
  Plan progressInRanges = ranges;
  progressInRanges.atProgress = true;

  // The same with a sink that counts: from the start, in sequence, in ranges, and stopped at a
  // call of Progress; after some lines taken, in sequence and in ranges (no stop at a line:
  // no line comes after the Count).
  const auto counting = [](Plan plan, std::size_t after) {
    plan.countAfter = after;
    if (!plan.atProgress) plan.stopAfter = 0;
    return plan;
  };
  const std::size_t after = 1 + byte(4) % 8;
  const Plan counted = counting(small, 0), countedInRanges = counting(ranges, 0),
             countedToProgress = counting(progressInRanges, 0), countedAfter = counting(small, after),
             countedAfterInRanges = counting(ranges, after);

  const struct {
    const char* label;
    const Plan& plan;
    std::string_view file;
  } runs[] = {{"small", small, file},
              {"counted", counted, file},
              {"counted in ranges", countedInRanges, file},
              {"counted, stopped at a progress", countedToProgress, file},
              {"counted after lines", countedAfter, file},
              {"counted after lines in ranges", countedAfterInRanges, file},
              {"progress", progress, file},
              {"progress in ranges", progressInRanges, file},
              {"normal", normal, file},
              {"mixed", mixed, file},
              {"ranges", ranges, file},
              {"shifted", shifted, shiftable ? std::string_view(shiftedFile) : file}};
  for (const auto& run : runs) {
    if (run.plan.shift != CodecShift && !shiftable) continue;
    const std::vector<Outcome> accepted = Acceptable(query, run.file, run.plan);
    const Outcome got = Actual(query, run.file, run.plan);
    if (std::find(accepted.begin(), accepted.end(), got) != accepted.end()) continue;
    const Outcome& want = accepted.front();
    std::ostringstream s;
    s << run.label << " run (shift " << int(run.plan.shift) << ", threads " << run.plan.options.threads << ", range "
      << run.plan.options.rangeSize << ", block " << run.plan.options.blockSize << ", read "
      << run.plan.options.readSize << ", max record " << run.plan.options.maxRecordSize << ", chunk " << run.plan.chunk
      << "): expected " << Describe(want) << (accepted.size() > 1 ? " or a few lines more" : "") << ", got "
      << Describe(got);
    for (std::size_t i = 0; i < std::min(want.lines.size(), got.lines.size()); ++i) {
      if (want.lines[i] != got.lines[i]) {
        s << "; first differing line " << i;
        break;
      }
    }
    return s.str();
  }
  return "";
}

}  // namespace velmorin::testing

// The files whose shift was once read wrongly without a word, as a user meets them through
// velmorin-pack and velmorin-find; and a stop during the reads of the shift sample.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "directory/search.h"
#include "directory/shift_sample.h"
#include "tests/support/shift_grid.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"
#include "tools/check.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::TempDir;
using testing::ToolRun;

ToolRun Pack(const std::vector<std::string>& args) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunPack(args, out, err); });
}
ToolRun Find(const std::vector<std::string>& args) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunFind(args, out, err, false); });
}
ToolRun Check(const std::string& path) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return CheckDirectoryFile(path, out, err); });
}

// The line of --check's report that names the shift.
std::string ShiftLine(const std::string& report) {
  const std::size_t at = report.find("\nshift: ");
  return at == std::string::npos ? "" : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

constexpr const char* Untold =
    "velmorin-find: the file's shift cannot be told; it is read with 0x05 (give another with --shift)\n";

// Before: 0x7F was "found" (84.8 % text against 0x05's 100 %), and TURSUNOV was not found, with
// nothing on stderr. The three lines alone are too few to rule out a reading a byte short of
// 0x05's, so that is said; the same names a hundred times over are told.
TEST(ShiftCases, UzbekLatinBesideCyrillic) {
  TempDir dir;
  const std::string names = "SHAYXONTOHUR QO'QON\nTURSUNOV\nИВАНОВ\n";
  std::string many;
  for (int i = 0; i < 100; ++i) many += names;
  const struct {
    const char* label;
    std::string text;
    std::string shiftLine, err;
  } cases[] = {
      {"uz.txt", names,
       "shift: 0x05, the default: cannot be told (0x05, 0x06 and 0x07 read alike); give another with --shift", Untold},
      {"uz.txt a hundred times", many, "shift: 0x05, found (100.0 % text; next best 0x06: 97.0 %)", ""},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir / "uz.txt", c.text);
    ASSERT_EQ(Pack({dir / "uz.txt", dir / "uz.tel"}).status, 0);
    const ToolRun find = Find({"--file", dir / "uz.tel", "TURSUNOV"});
    EXPECT_EQ(find.status, 0) << c.label;
    EXPECT_EQ(find.out.substr(0, 9), "TURSUNOV\n") << c.label;
    EXPECT_EQ(find.err, c.err) << c.label;
    const ToolRun check = Check(dir / "uz.tel");
    EXPECT_EQ(check.status, 0) << c.label << check.err;
    EXPECT_EQ(ShiftLine(check.out), c.shiftLine) << c.label;
  }
}

// Before: the first MiB held no record short enough for a piece of the sample, so the sample
// was empty: shift 1 was read as 0x05 (a count of 0, nothing on stderr), and --check refused
// both as holding no text.
TEST(ShiftCases, HeadsOfLongRecords) {
  TempDir dir;
  const std::vector<std::string> demo = testing::Demo(2000);
  const auto longRecord = [&](std::size_t length) {
    std::string record;
    for (std::size_t i = 0; record.size() < length; ++i) record += demo[i % demo.size()] + " ";
    record.resize(length);
    record.back() = 'A';
    return record;
  };
  std::vector<std::string> first{longRecord(262144), "123-45-67 TURSUNOV ALISHER"};
  std::vector<std::string> twenty(20, longRecord(17000));
  twenty.push_back("123-45-67 TURSUNOV ALISHER");
  for (const auto* entries : {&first, &twenty}) {
    for (const unsigned char k : {0x01, 0x05}) {
      const std::string label = std::to_string(entries->size()) + " records, shift " + std::to_string(k);
      testing::WriteFile(dir / "long.tel", testing::StoredWith(*entries, k));
      const ToolRun find = Find({"--file", dir / "long.tel", "--count", "TURSUNOV"});
      EXPECT_EQ(find.out, "1\n") << label;
      EXPECT_EQ(find.err, "") << label;
      const ToolRun check = Check(dir / "long.tel");
      EXPECT_EQ(check.status, 0) << label << ": " << check.err;
      EXPECT_EQ(ShiftLine(check.out).substr(0, 18), "shift: 0x0" + std::to_string(k) + ", found") << label;
    }
  }
}

// A sink that answers Stop at its stopAt-th Progress call, and notes every read the source made
// after it and every call it heard after it.
struct StoppingSink final : ResultSink {
  explicit StoppingSink(int stopAt) : stopAt(stopAt) {}
  SinkReply Record(const FoundRecord&) override { return Heard(); }
  SinkReply Progress() override {
    if (stopped) return Heard();
    ++calls;
    if (calls < stopAt) return SinkReply::GoOn;
    stopped = true;
    return SinkReply::Stop;
  }
  void ShiftUntold(unsigned char) override { Heard(); }
  void BeginSimilar() override { Heard(); }
  // The one call after a stop: it must say so, and tell of no similar pass after it.
  void Finished(const SearchSummary& summary) override {
    heardAfter += stopped && (!summary.stopped || summary.similar == SimilarEnd::NoneFound);
  }

  SinkReply Heard() {
    heardAfter += stopped;
    return SinkReply::GoOn;
  }
  const int stopAt;
  int calls = 0, heardAfter = 0;
  std::atomic<bool> stopped{false};
};

// Every read of the shift sample asks the sink first: a Stop at any of those calls ends the
// search there, with no further read on the calling thread and nothing more heard. In sequence
// (the head read at offset 0 after a short first read, then the far pieces) and in ranges (the
// head's pieces and the far pieces, read on the calling thread while the workers start).
TEST(ShiftCases, AStopDuringTheSampleEndsTheSearchBeforeItsNextRead) {
  const std::string file = testing::StoredWith(testing::Demo(70000));  // about 3 MiB: far pieces
  SearchOptions sequence{.readSize = 64 << 10};
  sequence.parallelFrom = UINT64_MAX;
  SearchOptions ranges;
  ranges.threads = 3;
  ranges.parallelFrom = 0;
  for (const SearchOptions* options : {&sequence, &ranges}) {
    const bool inRanges = options == &ranges;
    // The calls a whole search makes before its reads at offsets on this thread end: the
    // sample's reads lie among the first calls.
    for (int stopAt = 1; stopAt <= 8; ++stopAt) {
      const std::string label =
          std::string(inRanges ? "ranges" : "sequence") + ", stop at call " + std::to_string(stopAt);
      const std::thread::id caller = std::this_thread::get_id();
      StoppingSink sink(stopAt);
      std::atomic<int> readsAfter{0}, sampleReads{0};  // on this thread
      testing::ReadShape shape;
      shape.beforeRead = [&](std::size_t) {
        if (std::this_thread::get_id() != caller) return;  // a worker's read: its own sink stops it
        ++sampleReads;
        if (sink.stopped) ++readsAfter;
      };
      testing::ShapedSource source(file, shape);
      EXPECT_NO_THROW(SearchSource("ПАХТАКОР", source, "velmorin.tel", sink, *options)) << label;
      EXPECT_TRUE(sink.stopped) << label;
      EXPECT_EQ(readsAfter, 0) << label;
      // Each read had a call of its own before it (before, the sample's reads had none, so a
      // stop came only after the whole sample had been read).
      EXPECT_LE(sampleReads, sink.calls) << label;
      EXPECT_EQ(sink.heardAfter, 0) << label;
    }
  }
}

// The window's start-up verdict says the shift cannot be told exactly when a search of the file
// tells its sink so (before, it said nothing where the default was among the readings alike,
// though the search warned). Over a seeded sample of the grid: kinds, sizes, shifts.
TEST(ShiftCases, StartVerdictSaysWhatTheSearchSays) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::mt19937 pick(27);
  int untold = 0;
  for (std::size_t kind = 0; kind < grid::Kinds().size(); ++kind) {
    for (const std::size_t size : {1, 3, 30, 1000}) {
      for (const unsigned char k : ShiftCandidates) {
        if (pick() % 8 != 0 && k != CodecShift) continue;
        std::mt19937 random(grid::Seed(kind, size, k));
        const std::string file = grid::Stored(grid::Kinds()[kind].make(size, random), k);
        testing::WriteFile(path, file);
        struct Sink final : ResultSink {
          SinkReply Record(const FoundRecord&) override { return SinkReply::GoOn; }
          void ShiftUntold(unsigned char) override { heard = true; }
          bool heard = false;
        } sink;
        SearchDirectory("ПАХТАКОР", path, sink);
        FileSource source(path);
        const StartVerdict verdict =
            CheckStartOf(std::string_view(file).substr(0, MaxRecordSize + 1), source, MaxRecordSize);
        const std::string label = std::string(grid::Kinds()[kind].name) + ", " + std::to_string(size) +
                                  " records, shift " + std::to_string(k);
        EXPECT_EQ(verdict == StartVerdict::ShiftUntold || verdict == StartVerdict::NotText, sink.heard) << label;
        untold += sink.heard;
      }
    }
  }
  EXPECT_GT(untold, 0);  // the sample holds files of either kind
}

}  // namespace
}  // namespace velmorin

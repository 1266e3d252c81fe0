// The search over small fixtures, every case through several block and read sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "directory/text/codec.h"
#include "directory/search.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Collect;
using testing::SizeVariants;
using testing::StoredFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

TEST(SearchWords, SplitsAtBlanksOnly) {
  const struct {
    std::string query;
    Lines words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"A  B", {"A", "B"}},
      {"  a b  ", {"A", "B"}},
      {"A\tB", {"A", "B"}},        // a tab parts words too (its own table is in tests/query)
      {"A \t B", {"A", "B"}},      // a piece that trims to nothing gives no word
      {"B A B", {"B", "A", "B"}},  // duplicates stay, in order
  };
  for (const auto& c : cases) {
    Lines expected;
    for (const auto& w : c.words) expected.push_back(EncodeWord(w));
    EXPECT_EQ(SearchWords(c.query), expected) << '[' << c.query << ']';
  }
}

struct Case {
  const char* label;
  std::string file;  // stored bytes
  std::string query;
  Lines expected;
};

std::vector<Case> Cases() {
  const Lines city = {"2345 KARIMOV NAVOI 12", "3125 TOSHEV AMIR 7", "12 12 ALIEV", "9 KARIM KARIMOV KARIM", "",
                      "7777 SOBIROV NAVOI"};
  const std::string cityFile = StoredFile(city);
  const std::string longRecord(12000, 'Q');
  return {
      {"one word, file order", cityFile, "navoi", {city[0], city[5]}},
      {"lower case finds capitals", cityFile, "karimov", {city[0], city[3]}},
      {"several words in any order", cityFile, "navoi 2345", {city[0]}},
      {"all words must be there", cityFile, "NAVOI TOSHEV", {}},
      {"inside a longer word", cityFile, "12", {city[0], city[1], city[2]}},
      {"blanks around and between", cityFile, "   amir    3125  ", {city[1]}},
      {"lead word twice in a record, reported once", cityFile, "KARIM", {city[0], city[3]}},
      {"several words twice, reported once", cityFile, "12 12", {city[0], city[1], city[2]}},
      {"further word missing, next record still found", StoredFile({"AB X", "AB Y", "AB X"}), "AB X", {"AB X", "AB X"}},
      {"further word inside the lead's own bytes", StoredFile({"ABC"}), "ABC B", {"ABC"}},
      {"no match", cityFile, "ZZZ", {}},
      {"blank query", cityFile, "   ", {}},
      {"empty file", "", "A", {}},
      {"separators only", std::string(10, '\0'), "A", {}},
      {"last record unterminated", StoredFile({"AXE", "AXIS"}) + EncodeWord("AXOLOTL"), "AX", {"AXE", "AXIS"}},
      {"lead word in the first and last byte", StoredFile({"NAB", "BAN"}), "N", {"NAB", "BAN"}},
      // clang-format off
      {"long record cut by many blocks", StoredFile({longRecord + "END", "X", "END" + longRecord}), "END",
       {longRecord + "END", "END" + longRecord}},
      {"exactly one block", StoredFile({std::string(4999, 'A')}), "A", {std::string(4999, 'A')}},
      {"a multiple of the block", StoredFile({std::string(4999, 'A'), std::string(4999, 'B')}), "B",
       {std::string(4999, 'B')}},
      // clang-format on
  };
}

TEST(SearchDirectory, CasesThroughEveryBlockSize) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  for (const Case& c : Cases()) {
    WriteFile(path, c.file);
    for (const auto& sizes : SizeVariants()) {
      EXPECT_EQ(Collect(c.query, path, sizes.options), c.expected) << c.label << " / " << sizes.label;
    }
  }
}

TEST(SearchDirectory, RecordCutByTheBlockBoundaryWithTheLeadOnEitherSide) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  // Stored bytes run reversed, so the record's display end comes first in the file.
  const std::string record = "HEAD MIDDLE TAIL";
  const std::string stored = StoredFile({"X", record, "Y"});
  WriteFile(path, stored);
  const SearchOptions base{.blockSize = 8, .readSize = 8, .maxRecordSize = MaxRecordSize};
  for (std::size_t block = 1; block <= stored.size(); ++block) {
    SearchOptions options = base;
    options.blockSize = block;
    for (const char* word : {"HEAD", "TAIL", "MIDDLE", "E"}) {
      EXPECT_EQ(Collect(word, path, options), Lines{record}) << word << " / block " << block;
    }
  }
}

TEST(SearchDirectory, EmptyQueryOpensNoFile) {
  for (const char* query : {"", "   ", " \t "}) {
    EXPECT_NO_THROW(Collect(query, "no-such-folder/velmorin.tel")) << '[' << query << ']';
  }
}

TEST(SearchDirectory, WordHoldingTheShiftMatchesNothing) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  // Stored, "B\x05A" would be A, separator, B: a match across the two records.
  WriteFile(path, StoredFile({"A", "B", "AB"}));
  // clang-format off
  EXPECT_EQ(Collect("B\x05" "A", path), Lines{});
  EXPECT_EQ(Collect("AB B\x05" "A", path), Lines{});
  // clang-format on
  EXPECT_EQ(Collect("AB", path), Lines{"AB"});
}

TEST(SearchDirectory, SinkSeesEachRecordBeforeTheNextBlockIsRead) {
  // The source counts reads; the sink notes how many had happened for each line.
  const std::string bytes = StoredFile({"AAAA", "BBBB", "AAAA"});  // 15 bytes: records end at 5, 10, 15
  testing::ShapedSource source(bytes);
  std::vector<std::size_t> readsSeen;
  const SearchOptions options{.blockSize = 5, .readSize = 5, .maxRecordSize = MaxRecordSize};
  SearchSource("A", source, "velmorin.tel", RecordSink([&](std::string_view) {
                 readsSeen.push_back(source.reads());
                 return SinkReply::GoOn;
               }),
               options);
  EXPECT_EQ(readsSeen, (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(source.reads(), 3u);  // the end is known after the last full block: no empty read
}

TEST(SearchDirectory, SinkHearsOfEachReadBeforeIt) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({"AAAA", "BBBB", "AAAA"}));  // 15 bytes
  const SearchOptions options{.blockSize = 5, .readSize = 4, .maxRecordSize = MaxRecordSize};
  struct CountingSink final : ResultSink {
    std::size_t reads = 0;
    std::vector<std::size_t> readsSeen;
    SinkReply Record(const FoundRecord&) override {
      readsSeen.push_back(reads);
      return SinkReply::GoOn;
    }
    SinkReply Progress() override {
      ++reads;
      return SinkReply::GoOn;
    }
  } sink;
  SearchDirectory("A", path, sink, options);
  // The scan's reads of 4, 4, 4, 3 bytes, the end known without another, and after the first
  // the head's read at an offset that the shift is told from.
  EXPECT_EQ(sink.reads, 5u);
  EXPECT_EQ(sink.readsSeen, (std::vector<std::size_t>{3, 5}));
}

// Ends the search at its Nth Progress call, by answering Stop or by throwing, and notes
// with every event (a line, or "<similar>" where BeginSimilar came) how many Progress calls
// came before it. Fails the test if it hears anything after the end, or on another thread.
struct SinkQuit {};
class ProgressEndingSink final : public ResultSink {
 public:
  struct Event {
    std::string text;
    std::size_t progressBefore;
    bool operator==(const Event&) const = default;
  };
  // endAt 0: never ends.
  ProgressEndingSink(std::size_t endAt, bool throws) : endAt_(endAt), throws_(throws) {}
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    Note(std::string(line));
    return SinkReply::GoOn;
  }
  void BeginSimilar() override { Note("<similar>"); }
  SinkReply Progress() override {
    Heard("progress");
    if (++progress != endAt_) return SinkReply::GoOn;
    ended_ = true;
    if (throws_) throw SinkQuit{};
    return SinkReply::Stop;
  }
  std::vector<Event> events;
  std::size_t progress = 0;

 private:
  void Heard(const char* what) {
    EXPECT_FALSE(ended_) << what << " after the end";
    EXPECT_EQ(std::this_thread::get_id(), caller_) << what;
  }
  void Note(std::string text) {
    Heard("an event");
    events.push_back({std::move(text), progress});
  }
  const std::size_t endAt_;
  const bool throws_;
  bool ended_ = false;
  const std::thread::id caller_ = std::this_thread::get_id();
};

// A Stop from Progress ends the search quietly, as a Stop from Record does, and a throw fails
// it with that exception: the records before it, nothing after (nor the similar pass, when
// it comes in the exact one), the file closed. In sequence the records before it are exactly
// those found before that read; in ranges the records ahead are read on other threads, so a
// clean prefix.
TEST(SearchDirectory, ProgressAnsweringStopEndsTheSearchQuietlyAndAThrowFailsIt) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::vector<std::string> entries;
  for (int i = 0; i < 40; ++i) {
    entries.push_back(std::to_string(500 + i) + (i % 4 ? " AB" : " CD") + (i % 3 ? "" : testing::Cp(" ЯНГИ ЙЎЛ")));
  }
  WriteFile(path, StoredFile(entries));
  SearchOptions sequential{.blockSize = 16, .readSize = 24};
  sequential.parallelFrom = UINT64_MAX;
  const struct {
    const char* label;
    SearchOptions options;
    bool exact;  // the records before the end are known: in sequence
  } modes[] = {
      {"in sequence", sequential, true},
      {"in ranges, 1 thread", testing::InRanges(1, 40, 16, 24), false},
      {"in ranges, 3 threads", testing::InRanges(3, 40, 16, 24), false},
  };
  const int descriptors = testing::OpenDescriptorCount();
  for (const auto& mode : modes) {
    for (const char* query : {"ab", "Yo'l"}) {  // found as typed; only a similar entry
      ProgressEndingSink all(0, false);
      SearchDirectory(query, path, all, mode.options);
      ASSERT_FALSE(all.events.empty());
      ASSERT_EQ(all.events.front().text == "<similar>", query != std::string("ab"));
      ASSERT_GE(all.progress, 2u);
      for (std::size_t endAt = 1; endAt <= all.progress + 1; ++endAt) {
        for (const bool throws : {false, true}) {
          const std::string label = std::string(mode.label) + ", " + query + ", progress " + std::to_string(endAt) +
                                    (throws ? " throws" : " stops");
          ProgressEndingSink sink(endAt, throws);
          bool threw = false;
          try {
            SearchDirectory(query, path, sink, mode.options);
          } catch (const SinkQuit&) {
            threw = true;
          }
          // In ranges the calling thread's Progress calls depend on timing.
          const bool ended = sink.progress >= endAt;
          ASSERT_EQ(threw, throws && ended) << label;
          ASSERT_EQ(testing::OpenDescriptorCount(), descriptors) << label;
          ASSERT_LE(sink.events.size(), all.events.size()) << label;
          std::vector<std::string> got, before;
          for (const auto& e : sink.events) got.push_back(e.text);
          for (std::size_t i = 0; i < sink.events.size(); ++i) before.push_back(all.events[i].text);
          ASSERT_EQ(got, before) << label;
          if (!ended) {
            ASSERT_EQ(got.size(), all.events.size()) << label;
          }
          if (mode.exact) {
            ASSERT_EQ(ended, endAt <= all.progress) << label;
            std::vector<ProgressEndingSink::Event> expected;
            for (const auto& e : all.events) {
              if (!ended || e.progressBefore < endAt) expected.push_back(e);
            }
            ASSERT_EQ(sink.events, expected) << label;
          }
          if (endAt == 1) {
            ASSERT_EQ(sink.events.size(), 0u) << label;  // before the first read
          }
        }
      }
    }
  }
}

TEST(SearchDirectory, SinkCanStopTheSearch) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({"A1", "A2", "A3", "A4"}));
  Lines lines;
  SearchDirectory("A", path, RecordSink([&](std::string_view line) {
                    lines.emplace_back(line);
                    return lines.size() == 2 ? SinkReply::Stop : SinkReply::GoOn;
                  }));
  EXPECT_EQ(lines, (Lines{"A1", "A2"}));
}

// Hears whether the shift could not be told: when, on which thread, and with which shift.
class ShiftWatch final : public ResultSink {
 public:
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    lines.emplace_back(line);
    return SinkReply::GoOn;
  }
  void ShiftUntold(unsigned char used) override {
    EXPECT_EQ(std::this_thread::get_id(), caller_);
    EXPECT_TRUE(lines.empty()) << "after a record";
    untold.push_back(used);
  }
  std::vector<std::string> lines;
  std::vector<unsigned char> untold;

 private:
  const std::thread::id caller_ = std::this_thread::get_id();
};

// A file whose shift cannot be told is read with the default and the sink hears so, once,
// before any record, in sequence and in ranges, in both passes; a file that can be told, one
// of separators only, or one whose shift is given is read without a word.
TEST(SearchDirectory, TheSinkHearsWhenTheShiftCannotBeTold) {
  const std::string untold = StoredFile({"123-45-67", "234-56-78"});  // digits alone
  const std::string told = testing::StoredWith(testing::Demo(300), 0x11);
  const struct {
    const char* label;
    std::string bytes;
    std::optional<unsigned char> shift;
    std::size_t heard;
  } cases[] = {
      {"cannot be told", untold, std::nullopt, 1},
      {"told", told, std::nullopt, 0},
      {"separators only", std::string(100, '\0'), std::nullopt, 0},
      {"given", untold, CodecShift, 0},
  };
  for (const auto& c : cases) {
    for (const testing::Sizes& way : testing::SizeVariants()) {
      for (const char* query : {"45", "zz"}) {  // zz: found nowhere, so the similar pass runs too
        SearchOptions options = way.options;
        options.shift = c.shift;
        testing::ShapedSource source(c.bytes);
        ShiftWatch sink;
        SearchSource(query, source, "velmorin.tel", sink, options);
        ASSERT_EQ(sink.untold.size(), c.heard) << c.label << ", " << way.label << ", " << query;
        if (c.heard > 0) {
          EXPECT_EQ(sink.untold.front(), CodecShift);
        }
      }
    }
  }
}

// One number over and over in the first megabyte and more (no shift can be told by it), then
// ordinary entries: the pieces read at
// offsets through the rest tell the shift, in sequence and in ranges. A pipe has only its head
// to go by, so it is read with the default, and the sink hears so.
TEST(SearchDirectory, PiecesPastTheHeadTellTheShiftOfAFile) {
  std::vector<std::string> entries(1u << 20, "12");  // 3 MiB
  for (const std::string& e : testing::Demo(60000)) entries.push_back(e);
  const unsigned char shift = 0x11;
  const std::string bytes = testing::StoredWith(entries, shift);
  const std::vector<std::string> expected = testing::OracleSearch(testing::Cp("НОРБОЕВ"), bytes, shift);
  ASSERT_FALSE(expected.empty());
  for (const SearchOptions& options : {testing::InSequence(), testing::InRanges(3, 1 << 20, BlockSize, 1 << 20)}) {
    testing::ShapedSource file(bytes);
    ShiftWatch sink;
    SearchSource(testing::Cp("НОРБОЕВ"), file, "velmorin.tel", sink, options);
    EXPECT_EQ(sink.lines, expected);
    EXPECT_TRUE(sink.untold.empty());
  }
  testing::ShapedSource pipe(bytes, {.rewinds = false, .positional = false});
  ShiftWatch sink;
  SearchSource(testing::Cp("НОРБОЕВ"), pipe, "velmorin.tel", sink, testing::InSequence());
  EXPECT_EQ(sink.untold, std::vector<unsigned char>{CodecShift});
}

// Numbers alone in the head's first pieces and past the head (no shift can be told by them),
// ordinary entries only in the head's pieces past the first 256 KiB: those pieces tell the
// shift, in ranges as in sequence, though a search in ranges reads only the pieces there.
TEST(SearchDirectory, TheHeadsPiecesPastTheFirstReadTellTheShift) {
  std::vector<std::string> entries(100000, "12");  // 300 KB
  for (const std::string& e : testing::Demo(15000)) entries.push_back(e);
  entries.resize(entries.size() + 800000, "12");  // to 3 MB, where the far pieces lie
  const unsigned char shift = 0x11;
  const std::string bytes = testing::StoredWith(entries, shift);
  const std::string query = testing::Cp("45");
  const std::vector<std::string> expected = testing::OracleSearch(query, bytes, shift);
  ASSERT_FALSE(expected.empty());
  for (const SearchOptions& options :
       {testing::InSequence(), testing::InRanges(3, 1 << 20, BlockSize, 1 << 20),
        testing::InRanges(4, 1 << 18, BlockSize, 1 << 16)}) {
    testing::ShapedSource file(bytes);
    ShiftWatch sink;
    SearchSource(query, file, "velmorin.tel", sink, options);
    EXPECT_EQ(sink.lines, expected) << options.threads << " threads";
    EXPECT_TRUE(sink.untold.empty()) << options.threads << " threads";
  }
}

// In ranges the workers make their first reads while the calling thread tells the shift: each
// read of the calling thread after its first waits (ten seconds at most) for a worker's read.
// So the test depends on no timing; were the workers started only once the shift was told,
// every such wait would run out.
TEST(SearchDirectory, InRangesTheWorkersReadWhileTheShiftIsTold) {
  const unsigned char shift = 0x11;
  const std::string bytes = testing::StoredWith(testing::Demo(30000), shift);  // 1.4 MB
  const std::string query = testing::Cp("45");
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> workerReads = 0, callerReads = 0;
  std::atomic<bool> waitedOut = false;
  testing::ShapedSource file(bytes, {.beforeRead = [&](std::size_t) {
                               if (std::this_thread::get_id() != caller) {
                                 ++workerReads;
                                 return;
                               }
                               if (callerReads++ == 0) return;  // the file's first read
                               const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                               while (workerReads.load() == 0 && std::chrono::steady_clock::now() < until) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               }
                               if (workerReads.load() == 0) waitedOut = true;
                             }});
  ShiftWatch sink;
  SearchSource(query, file, "velmorin.tel", sink, testing::InRanges(3, 1 << 18, BlockSize, 1 << 16));
  EXPECT_GT(callerReads.load(), 1);  // the head's pieces past the first read, and the far ones
  EXPECT_FALSE(waitedOut);
  EXPECT_EQ(sink.lines, testing::OracleSearch(query, bytes, shift));
  EXPECT_TRUE(sink.untold.empty());
}

// The sample of a file that reads at offsets counts what one run of its head and then the pieces
// past it counts: a head whole or in pieces, one cut inside a record, none, and a file whose
// pieces read short.
TEST(SearchDirectory, TheSampleOfAFileIsItsHeadThenItsPieces) {
  std::vector<std::string> entries(300000, "12");
  for (const std::string& e : testing::Demo(40000)) entries.push_back(e);
  const std::string bytes = testing::StoredWith(entries, CodecShift);
  for (const std::size_t headSize : {ShiftHeadSize, std::size_t{100000}, std::size_t{0}}) {
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{5000}}) {
      const std::string_view head = std::string_view(bytes).substr(0, headSize);
      testing::ShapedSource file(bytes, {.chunk = chunk});
      const ShiftSample sample = ShiftSampleOf(head, file);
      ShiftSample run = HeadSample(head);
      for (const std::uint64_t offset : FarPieceOffsets(bytes.size()))
        AddPiece(run, std::string_view(bytes).substr(offset, chunk == 0 ? ShiftFarPieceSize : chunk));
      const std::string label = "head " + std::to_string(headSize) + ", chunk " + std::to_string(chunk);
      ASSERT_TRUE(std::equal(run.pairs(), run.pairs() + (1 << 16), sample.pairs())) << label;
      EXPECT_EQ(sample.bytes(), run.bytes()) << label;
    }
  }
}

// A pipe that brings a few bytes at a time, or fewer at first: the search reads on until it
// holds the head before it tells the shift, so it reads the pipe as it reads the file.
TEST(SearchDirectory, APipeIsToldFromItsHeadNotItsFirstRead) {
  const unsigned char shift = 0x0B;
  const std::string bytes = testing::StoredWith(testing::Demo(3000), shift);
  const std::string query = testing::Cp("45");
  const std::vector<std::string> expected = testing::OracleSearch(query, bytes, shift);
  ASSERT_FALSE(expected.empty());
  for (const std::size_t chunk : {1u, 40u, 4096u}) {
    testing::ShapedSource pipe(bytes, {.chunk = chunk, .rewinds = false, .positional = false});
    ShiftWatch sink;
    SearchSource(query, pipe, "velmorin.tel", sink, {.readSize = 1 << 16});
    EXPECT_EQ(sink.lines, expected) << "reads of " << chunk;
    EXPECT_TRUE(sink.untold.empty()) << "reads of " << chunk;
  }
  // A read that fails while the head is read: the records before it come, then the error.
  const std::size_t failAt = 70000;
  testing::ShapedSource failing(bytes, {.chunk = 4096, .failAt = failAt, .rewinds = false, .positional = false});
  std::vector<std::string> lines;
  EXPECT_THROW(testing::SearchInto(query, failing, lines, {.readSize = 1 << 16, .shift = std::nullopt}),
               DirectoryError);
  const std::vector<std::string> before =
      testing::OracleSearch(query, std::string_view(bytes).substr(0, failAt / BlockSize * BlockSize), shift);
  EXPECT_EQ(lines, before);
}

}  // namespace
}  // namespace velmorin

// Files that are not directories, or barely are: no crash, bounded memory, the clear error.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"
#include "tools/find.h"

namespace velmorin {
namespace {

using testing::OracleSearch;
using testing::OverlongMessage;
using testing::StoredFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

constexpr std::size_t Huge = 200u << 20;  // 200 MiB, streamed, never on disk
constexpr std::size_t MemoryBound = 32u << 20;
// Through ranges: each thread's window and line buffer, and the results held ahead of the sink.
constexpr std::size_t RangesMemoryBound = 64u << 20;

// The two ways a large source is searched: in sequence, and in ranges on this machine's threads.
struct Way {
  const char* label;
  SearchOptions options;
  std::size_t memoryBound;
};
// AddressSanitizer holds freed blocks in quarantine, and in ranges chunks grown for a record at
// the bound are freed and made again as they go: there the normal build checks that bound.
constexpr std::size_t RangesMemoryCheck = testing::AddressSanitized ? SIZE_MAX : RangesMemoryBound;

std::vector<Way> Ways() {
  return {{"in sequence", testing::InSequence(), MemoryBound}, {"in ranges", SearchOptions{}, RangesMemoryCheck}};
}

// 200 MiB without a separator, where the lead word occurs everywhere: the search gives up
// after about one record bound of bytes, having read no further than its buffer allows (in
// ranges, than the ranges started ahead of the first one allow).
TEST(BadFiles, NoSeparatorAtAll) {
  for (const Way& way : Ways()) {
    for (const std::string& prefix : {std::string(), StoredFile({"AB", "XAB"})}) {
      const std::string pattern = EncodeWord("AB CAB ");
      testing::PatternSource source(pattern, Huge, prefix);
      Lines lines;
      int code = 0;
      std::string message;
      const std::size_t growth = testing::PeakGrowth([&] {
        try {
          testing::SearchInto("AB", source, lines, way.options);
        } catch (const DirectoryError& e) {
          code = e.code();
          message = e.what();
        }
      });
      EXPECT_EQ(code, EOVERFLOW) << way.label;
      EXPECT_EQ(message, OverlongMessage(prefix.size())) << way.label;
      EXPECT_EQ(lines, OracleSearch("AB", prefix)) << way.label;
      const SearchOptions defaults;
      if (way.options.parallelFrom == UINT64_MAX) {
        EXPECT_LE(source.served(),
                  defaults.maxRecordSize + defaults.blockSize + defaults.readSize + testing::FarSampleBytes(Huge));
      } else {
        EXPECT_LE(source.served(), Huge / 4) << way.label;
      }
      EXPECT_LT(growth, way.memoryBound) << way.label;
    }
  }
}

// 200 MiB of records each exactly at the bound, the word at the very end of each stored one:
// every one is reported, whole, in one pass (a rescan of the open record per block would not be).
TEST(BadFiles, RecordsAtTheBoundStreamedThrough) {
  const std::string entry = "ZQ" + std::string(MaxRecordSize - 2, 'K');
  const std::string pattern = StoredFile({entry});
  for (const Way& way : Ways()) {
    testing::PatternSource source(pattern, Huge / pattern.size() * pattern.size());
    std::size_t count = 0;
    bool whole = true;
    const std::size_t growth = testing::PeakGrowth([&] {
      SearchSource("zq", source, "velmorin.tel", RecordSink([&](std::string_view line) {
                     ++count;
                     whole = whole && line == entry;
                     return SinkReply::GoOn;
                   }),
                   way.options);
    });
    EXPECT_EQ(count, Huge / pattern.size()) << way.label;
    EXPECT_TRUE(whole) << way.label;
    EXPECT_LT(growth, way.memoryBound) << way.label;
  }
}

// 200 MiB of short records that all hold the word, to a sink slower than the scan: in ranges,
// the workers wait for it rather than hold the results (the one-letter query's case).
TEST(BadFiles, EveryRecordFoundForASlowSink) {
  const std::string pattern = StoredFile({"A 12-34-56 QWERTY", "BA 98-76-54 ASDFGH ZXCV"});
  for (const Way& way : Ways()) {
    testing::PatternSource source(pattern, Huge / pattern.size() * pattern.size());
    std::size_t count = 0, mixed = 0;
    const std::size_t growth = testing::PeakGrowth([&] {
      SearchSource("a", source, "velmorin.tel", RecordSink([&](std::string_view line) {
                     ++count;
                     for (int round = 0; round < 8; ++round) {
                       for (const char c : line) mixed = mixed * 31 + static_cast<unsigned char>(c);
                     }
                     return SinkReply::GoOn;
                   }),
                   way.options);
    });
    EXPECT_EQ(count, Huge / pattern.size() * 2) << way.label;
    EXPECT_NE(mixed, 0u);
    EXPECT_LT(growth, way.memoryBound) << way.label;
  }
}

// 200 MiB of separators only: empty records, nothing reported, nothing raised.
TEST(BadFiles, SeparatorsOnly) {
  for (const Way& way : Ways()) {
    testing::PatternSource source(std::string(4096, '\0'), Huge);
    Lines lines;
    const std::size_t growth = testing::PeakGrowth([&] { testing::SearchInto("A", source, lines, way.options); });
    EXPECT_TRUE(lines.empty()) << way.label;
    if (way.options.parallelFrom == UINT64_MAX) {
      EXPECT_EQ(source.served(), Huge + testing::FarSampleBytes(Huge));  // the shift's pieces too
    } else {
      EXPECT_GE(source.served(), Huge) << way.label;  // each range's first lookup reads a little twice
    }
    EXPECT_LT(growth, way.memoryBound) << way.label;
  }
}

// One record at the bound is an entry; one past a block beyond it is not, and ends the search
// at its offset after the records before it were delivered.
TEST(BadFiles, OneHugeRecord) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string atBound = "AB" + std::string(MaxRecordSize - 4, '-') + "AB";
  const std::string before = StoredFile({"AB 1", "CD"});
  WriteFile(path, before + StoredFile({atBound, "AB 2"}));
  EXPECT_EQ(testing::Collect("ab", path), (Lines{"AB 1", atBound, "AB 2"}));

  WriteFile(path, before + StoredFile({atBound + std::string(BlockSize, '-'), "AB 2"}));
  Lines lines;
  try {
    testing::CollectInto("ab", path, lines);
    ADD_FAILURE() << "no error";
  } catch (const DirectoryError& e) {
    EXPECT_EQ(e.code(), EOVERFLOW);
    EXPECT_EQ(e.what(), OverlongMessage(before.size()));
    EXPECT_EQ(e.path(), path);
  }
  EXPECT_EQ(lines, Lines{"AB 1"});
}

// The bound holds wherever a record starts: a record of one byte over it ends the search at
// its start, with the record before it delivered and none after, whether or not its bytes
// reach past a block end that lies more than the bound after its start.
TEST(BadFiles, TheBoundIsExactWhereverTheRecordStarts) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string overlong = std::string(MaxRecordSize - 1, 'X') + "AB";  // stored bytes, one over
  const std::string query = DecodeRecord("AB");                             // stored, "AB": in all three records
  for (const std::size_t ys : {1418u, 1419u, 0u, 4999u, 5000u}) {
    const std::string first = "AB 1" + std::string(ys, 'Y');
    const std::string file = first + '\0' + overlong + '\0' + "AB 2" + '\0';
    WriteFile(path, file);
    for (const auto& sizes : {testing::SizeVariant("default"), testing::SizeVariant("block16-read64"),
                              testing::SizeVariant("threads3-range13-block7-read3")}) {
      Lines lines;
      std::string message;
      try {
        testing::CollectInto(query, path, lines, sizes.options);
      } catch (const DirectoryError& e) {
        message = e.what();
      }
      EXPECT_EQ(message, OverlongMessage(first.size() + 1)) << ys << " / " << sizes.label;
      EXPECT_EQ(lines, Lines{DecodeRecord(first)}) << ys << " / " << sizes.label;
    }
  }
}

// Random bytes as a file, queried with pieces of its own records, through every size.
TEST(BadFiles, RandomBinary) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::mt19937 random(5);
  std::string bytes(1u << 16, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  WriteFile(path, bytes);
  for (int q = 0; q < 12; ++q) {
    const std::size_t at = random() % (bytes.size() - 8);
    std::string query = DecodeRecord(bytes.substr(at, 1 + random() % 3));
    if (q % 3 == 0) query += " " + DecodeRecord(bytes.substr(random() % bytes.size(), 1));
    const Lines expected = OracleSearch(query, bytes);
    for (const auto& sizes : testing::SizeVariants()) {
      ASSERT_EQ(testing::Collect(query, path, sizes.options), expected) << sizes.label << " query " << q;
    }
  }
}

// A file cut at every byte of its last record never reports that record, whatever the word.
TEST(BadFiles, EndsMidRecordAtEveryCut) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string complete = StoredFile({"AB ONE", "CD", "AB TWO"});
  const std::string last = EncodeWord("AB CD LAST");
  for (std::size_t cut = 0; cut <= last.size(); ++cut) {
    WriteFile(path, complete + last.substr(0, cut));
    for (const auto& sizes : testing::SizeVariants()) {
      EXPECT_EQ(testing::Collect("AB", path, sizes.options), (Lines{"AB ONE", "AB TWO"})) << cut;
      EXPECT_EQ(testing::Collect("LAST", path, sizes.options), Lines{}) << cut;
    }
  }
}

// What the console lookup makes of bad files: a status and one line that names the file.
TEST(BadFiles, ConsoleLookup) {
  TempDir dir;
  const std::string prefix = StoredFile({"AB 1"});
  const std::string path = dir / "velmorin.tel";
  // A record or two hold too little to tell the shift by: the default is used, and said.
  const std::string Untold =
      "velmorin-find: the file's shift cannot be told; it is read with 0x05 (give another with --shift)\n";
  const struct {
    const char* label;
    std::string bytes;
    int status;
    std::string out, err;
  } cases[] = {
      {"no separator", prefix + std::string(MaxRecordSize + BlockSize, 'x'), 2, "AB 1\n",
       Untold + "velmorin-find: " + path + ": " + OverlongMessage(prefix.size()) + "\n"},
      {"separators only", std::string(1 << 20, '\0'), 1, "", ""},
      {"ends mid-record", prefix + EncodeWord("AB 2"), 0, "AB 1\n", Untold},
  };
  for (const auto& c : cases) {
    WriteFile(path, c.bytes);
    const testing::ToolRun run = testing::RunTool([&](std::FILE* out, std::FILE* err) {
      return RunFind({"--file", path, "ab"}, out, err, false);
    });
    EXPECT_EQ(run.status, c.status) << c.label;
    EXPECT_EQ(run.out, c.out) << c.label;
    EXPECT_EQ(run.err, c.err) << c.label;
  }
}

}  // namespace
}  // namespace velmorin

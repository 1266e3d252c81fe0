// How a search fails: the message, the OS code and what stays delivered. (Open failures and
// descriptors left open are the reliability suite's open-fault table and thousand searches.)
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "directory/search.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Collect;
using testing::StoredFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// Runs a search that must fail and returns its error.
template <typename Search>
DirectoryError FailureOf(Search search) {
  try {
    search();
  } catch (const DirectoryError& e) {
    // Returned by value, so the caller's copy outlives the handler. An exception of another type
    // is not caught here and fails the test through GoogleTest.
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return DirectoryError(Failure::Open, 0, "", "");
}

// Fails the source at each offset from 0 to 11 in turn, so the error falls inside records, on
// separators and on block edges.
TEST(SearchErrors, ReadFailingPartWayKeepsWhatWasDelivered) {
  const Lines entries = {"A1", "B2", "A3", "A4"};
  const std::string bytes = StoredFile(entries);  // records end at 3, 6, 9, 12
  const SearchOptions options{.blockSize = 2, .readSize = 2, .maxRecordSize = MaxRecordSize};
  for (std::size_t failAt = 0; failAt < bytes.size(); ++failAt) {
    // Kept outside the lambda, so the records delivered before the throw can still be looked at
    // afterwards.
    Lines lines;
    const DirectoryError e = FailureOf([&] {
      testing::ShapedSource source(bytes, {.failAt = failAt});
      testing::SearchInto("A", source, lines, options);
    });
    EXPECT_EQ(e.code(), EIO) << failAt;
    EXPECT_STREQ(e.what(), "Read error");
    // Each record whose separator arrived in a block taken before the failure.
    const std::size_t read = failAt / 2 * 2;
    // A record's end must lie within the whole 2-byte blocks. With failAt 9, read is 8 and only A1
    // is expected; with failAt 10, read is 10 and A3 joins it. A4 ends at 12 and the last failAt
    // is 11, so it is never expected.
    Lines expected;
    if (read >= 3) expected.push_back("A1");
    if (read >= 9) expected.push_back("A3");
    EXPECT_EQ(lines, expected) << "fail at " << failAt;
  }
}

TEST(SearchErrors, OverlongRecordEndsTheSearchWithItsOffset) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string before = StoredFile({"AB", "CAB"});
  WriteFile(path, before + std::string(3000, 'x'));
  const SearchOptions options{.blockSize = 100, .readSize = 256, .maxRecordSize = 1000};
  Lines lines;
  const DirectoryError e = FailureOf([&] { testing::CollectInto("AB", path, lines, options); });
  EXPECT_STREQ(e.what(), "Record at byte 7 is longer than 1000 bytes: not a directory file");
  EXPECT_EQ(e.failure(), Failure::OverlongRecord);
  EXPECT_EQ(e.code(), EOVERFLOW);
  EXPECT_EQ(e.path(), path);
  EXPECT_EQ(lines, (Lines{"AB", "CAB"}));
  // A sink that counts hears of the same records before the error, in sequence and in ranges,
  // also when they are counted in the scan that raises (a first read past the bound): for a
  // word, and for one letter, which is counted by masks; the long record open at the end, or
  // ended, not much longer than the bound, with records after it.
  for (const std::string& bytes : {testing::ReadFile(path), before + std::string(1500, 'x') + '\0' + StoredFile({"AB", "A"})}) {
    for (const char* query : {"AB", "A"}) {
      for (const SearchOptions& counting :
           {options, SearchOptions{.blockSize = 100, .readSize = 4096, .maxRecordSize = 1000},
            testing::InRanges(3, 50, 100, 4096, 1000)}) {
        testing::ShapedSource source(bytes);
        testing::Tally tally;
        const DirectoryError c = FailureOf([&] { testing::CountInto(tally, 0, query, source, counting); });
        EXPECT_STREQ(c.what(), "Record at byte 7 is longer than 1000 bytes: not a directory file");
        EXPECT_EQ(tally.counted, 2u) << counting.threads << " threads, " << query << ", " << bytes.size() << " bytes";
        EXPECT_TRUE(tally.lines.empty());
      }
    }
  }
}

// What failed chooses the words with the OS code: EIO is a read error only where something was read.
TEST(SearchErrors, MessageOfEachFailure) {
  // Rows with the same code under different kinds show which of the two decides: EIO gives "Write
  // error" for a write and "Read error" for an open or a read. The row at byte 5000000000 needs an
  // offset wider than 32 bits.
  const struct {
    DirectoryError error;
    Failure failure;
    int code;
    const char* message;
    // True only for ENOENT on opening. The same code from a write has the same message but does
    // not count as missing.
    bool missing;
  } cases[] = {
      {{Failure::Open, ENOENT, "p"}, Failure::Open, ENOENT, "File not found", true},
      {{Failure::Open, ENOTDIR, "p"}, Failure::Open, ENOTDIR, "Path not found", false},
      {{Failure::Open, EACCES, "p"}, Failure::Open, EACCES, "Access denied", false},
      {{Failure::Open, EPERM, "p"}, Failure::Open, EPERM, "Access denied", false},
      {{Failure::Open, EISDIR, "p"}, Failure::Open, EISDIR, "Is a directory, not a file", false},
      {{Failure::Open, EMFILE, "p"}, Failure::Open, EMFILE, "Too many open files", false},
      {{Failure::Open, ENFILE, "p"}, Failure::Open, ENFILE, "Too many open files", false},
      {{Failure::Open, EIO, "p"}, Failure::Open, EIO, "Read error", false},
      {{Failure::Read, EIO, "p"}, Failure::Read, EIO, "Read error", false},
      {{Failure::Read, ESTALE, "p"}, Failure::Read, ESTALE, "Stale file handle", false},
      {{Failure::Read, EOVERFLOW, "p"}, Failure::Read, EOVERFLOW, "Value too large for defined data type", false},
      {{Failure::Write, EIO, "p"}, Failure::Write, EIO, "Write error", false},
      {{Failure::Write, ENOSPC, "p"}, Failure::Write, ENOSPC, "No space left on device", false},
      {{Failure::Write, EDQUOT, "p"}, Failure::Write, EDQUOT, "Disk quota exceeded", false},
      {{Failure::Write, EACCES, "p"}, Failure::Write, EACCES, "Access denied", false},
      {{Failure::Write, ENOENT, "p"}, Failure::Write, ENOENT, "File not found", false},
      {DirectoryError::Overlong(7, 1000, "p"), Failure::OverlongRecord, EOVERFLOW,
       "Record at byte 7 is longer than 1000 bytes: not a directory file", false},
      {DirectoryError::Overlong(5000000000, 1048576, "p"), Failure::OverlongRecord, EOVERFLOW,
       "Record at byte 5000000000 is longer than 1048576 bytes: not a directory file", false},
      {DirectoryError::NotDirectoryFile("the file is empty", "p"), Failure::NotDirectoryFile, EINVAL,
       "not a directory file: the file is empty", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.error.failure(), c.failure);
    EXPECT_EQ(c.error.code(), c.code);
    EXPECT_STREQ(c.error.what(), c.message);
    // The path is carried beside the message, and no expected message contains it.
    EXPECT_EQ(c.error.path(), "p");
    EXPECT_EQ(c.error.missing(), c.missing);
  }
}

// Each way a real file fails a search, told by what failed.
TEST(SearchErrors, RealFilesFailByKind) {
  TempDir dir;
  // The good record fills bytes 0 to 2, so the unterminated run starts at byte 3. Its 300 bytes
  // exceed the bound of 100 used below.
  WriteFile(dir / "overlong.tel", StoredFile({"AB"}) + std::string(300, 'x'));
  ::mkdir((dir / "folder").c_str(), 0755);
  const struct {
    std::string path;
    // On Linux a read-only open of a directory succeeds and only reading it gives EISDIR, yet the
    // folder row expects Failure::Open.
    Failure failure;
    int code;
    const char* message;
  } cases[] = {
      {dir / "missing.tel", Failure::Open, ENOENT, "File not found"},
      {dir / "folder", Failure::Open, EISDIR, "Is a directory, not a file"},
      {dir / "overlong.tel", Failure::OverlongRecord, EOVERFLOW,
       "Record at byte 3 is longer than 100 bytes: not a directory file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const DirectoryError e =
        FailureOf([&] { Collect("AB", c.path, {.blockSize = 16, .readSize = 16, .maxRecordSize = 100}); });
    EXPECT_EQ(e.failure(), c.failure);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(e.path(), c.path);
  }
}

// The bound counts a record without its separator: 1000 letters pass a limit of 1000, though they
// take 1001 bytes in the file.
TEST(SearchErrors, RecordOfExactlyTheBoundIsAllowed) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({std::string(1000, 'A'), "B"}));
  const SearchOptions options{.blockSize = 64, .readSize = 64, .maxRecordSize = 1000};
  // The record spans 16 blocks of 64 bytes and matches at every letter, but is reported once.
  EXPECT_EQ(Collect("A", path, options).size(), 1u);
  // The long record has no match here, so this checks that it can also be passed over without an
  // error to reach the one behind it.
  EXPECT_EQ(Collect("B", path, options), Lines{"B"});
}

}  // namespace
}  // namespace velmorin

// How a search fails: the message, the OS code, what stays delivered, and the file closed.
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include "directory/codec.h"
#include "directory/error.h"
#include "directory/search.h"
#include "tests/support.h"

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
    return e;
  }
  // A search that returns normally is marked as a test failure, and an error with code 0 still
  // goes back so that the caller's checks can run. Exceptions of other types pass through.
  ADD_FAILURE() << "no error raised";
  return DirectoryError(0, "", "");
}

TEST(SearchErrors, MissingFile) {
  TempDir dir;
  const DirectoryError e = FailureOf([&] { Collect("A", dir / "velmorin.tel"); });
  EXPECT_STREQ(e.what(), "File not found");
  EXPECT_EQ(e.code(), ENOENT);
  EXPECT_EQ(e.path(), dir / "velmorin.tel");
}

TEST(SearchErrors, DirectoryInPlaceOfTheFile) {
  TempDir dir;
  ::mkdir((dir / "velmorin.tel").c_str(), 0755);
  const DirectoryError e = FailureOf([&] { Collect("A", dir / "velmorin.tel"); });
  EXPECT_STREQ(e.what(), "Is a directory, not a file");
  EXPECT_EQ(e.code(), EISDIR);
}

// Delivers bytes, then fails with EIO once failAt bytes have gone; notes that it was destroyed.
class FailingSource final : public testing::MemorySource {
 public:
  FailingSource(std::string_view bytes, std::size_t failAt, bool& closed)
      : MemorySource(bytes), failAt_(failAt), closed_(closed) {}
  ~FailingSource() override { closed_ = true; }

 private:
  std::size_t Allowed(std::size_t pos, std::size_t available) override {
    // A read that starts at failAt or later throws, and one that starts before it is cut to end
    // exactly there. With failAt 3, 2 available bytes at offset 2 become min(2, 3 - 2) = 1.
    if (pos >= failAt_) throw DirectoryError::FromErrno(EIO, "velmorin.tel");
    return std::min(available, failAt_ - pos);
  }
  std::size_t failAt_;
  bool& closed_;
};

TEST(SearchErrors, ReadFailingPartWayKeepsWhatWasDelivered) {
  const Lines entries = {"A1", "B2", "A3", "A4"};
  const std::string bytes = StoredFile(entries);  // records end at 3, 6, 9, 12
  const SearchOptions options{.blockSize = 2, .readSize = 2, .maxRecordSize = MaxRecordSize};
  // Offsets 0 to 11 are tried; at 12 the whole file would have been delivered before anything
  // failed.
  for (std::size_t failAt = 0; failAt < bytes.size(); ++failAt) {
    bool closed = false;
    Lines lines;
    const DirectoryError e = FailureOf([&] {
      FailingSource source(bytes, failAt, closed);
      SearchSource("A", source, "velmorin.tel", RecordSink([&](std::string_view line) {
        lines.emplace_back(line);
        return SinkReply::GoOn;
      }), options);
    });
    EXPECT_EQ(e.code(), EIO) << failAt;
    EXPECT_STREQ(e.what(), "Read error");
    // The source lives inside the lambda, so unwinding destroys it before FailureOf returns the
    // error.
    EXPECT_TRUE(closed);
    // Each record whose separator arrived in a block taken before the failure.
    const std::size_t read = failAt / 2 * 2;
    // Rounding down to whole blocks of 2 matters at odd offsets: failAt 3 gives 2, so A1 is not
    // yet expected, while failAt 4 gives 4 and it is. A4 ends at 12, past the largest failAt, and
    // B2 does not hold the query.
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
  // The stored entries take 3 + 4 = 7 bytes with their separators, so the run of 3000 bytes
  // without one begins at byte 7, the offset the message must name.
  WriteFile(path, before + std::string(3000, 'x'));
  const SearchOptions options{.blockSize = 100, .readSize = 256, .maxRecordSize = 1000};
  Lines lines;
  const DirectoryError e = FailureOf([&] {
    SearchDirectory("AB", path, RecordSink([&](std::string_view line) {
      lines.emplace_back(line);
      return SinkReply::GoOn;
    }), options);
  });
  EXPECT_STREQ(e.what(), "Record at byte 7 is longer than 1000 bytes: not a directory file");
  EXPECT_EQ(e.code(), EOVERFLOW);
  EXPECT_EQ(e.path(), path);
  EXPECT_EQ(lines, (Lines{"AB", "CAB"}));
}

TEST(SearchErrors, RecordOfExactlyTheBoundIsAllowed) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({std::string(1000, 'A'), "B"}));
  // Blocks of 64 bytes make the 1000-byte record span at least 16 of them, so the bound is met by
  // a record that no single block holds.
  const SearchOptions options{.blockSize = 64, .readSize = 64, .maxRecordSize = 1000};
  EXPECT_EQ(Collect("A", path, options).size(), 1u);
  EXPECT_EQ(Collect("B", path, options), Lines{"B"});
}

TEST(SearchErrors, NoDescriptorLeaksOverManySearches) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({"A", "B"}));
  // Counted after the file is written, so that only the searches can change it. The loop covers a
  // success, a missing path and a directory; one descriptor lost per round would add 200.
  const int before = testing::OpenDescriptorCount();
  for (int i = 0; i < 200; ++i) {
    Collect("A", path);
    EXPECT_THROW(Collect("A", dir / "missing"), DirectoryError);
    EXPECT_THROW(Collect("A", dir.path()), DirectoryError);
  }
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace velmorin

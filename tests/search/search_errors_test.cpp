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
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return DirectoryError(0, "", "");
}

TEST(SearchErrors, ReadFailingPartWayKeepsWhatWasDelivered) {
  const Lines entries = {"A1", "B2", "A3", "A4"};
  const std::string bytes = StoredFile(entries);  // records end at 3, 6, 9, 12
  const SearchOptions options{.blockSize = 2, .readSize = 2, .maxRecordSize = MaxRecordSize};
  for (std::size_t failAt = 0; failAt < bytes.size(); ++failAt) {
    Lines lines;
    const DirectoryError e = FailureOf([&] {
      testing::ShapedSource source(bytes, {.failAt = failAt});
      testing::SearchInto("A", source, lines, options);
    });
    EXPECT_EQ(e.code(), EIO) << failAt;
    EXPECT_STREQ(e.what(), "Read error");
    // Each record whose separator arrived in a block taken before the failure.
    const std::size_t read = failAt / 2 * 2;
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
  EXPECT_EQ(e.code(), EOVERFLOW);
  EXPECT_EQ(e.path(), path);
  EXPECT_EQ(lines, (Lines{"AB", "CAB"}));
}

TEST(SearchErrors, RecordOfExactlyTheBoundIsAllowed) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({std::string(1000, 'A'), "B"}));
  const SearchOptions options{.blockSize = 64, .readSize = 64, .maxRecordSize = 1000};
  EXPECT_EQ(Collect("A", path, options).size(), 1u);
  EXPECT_EQ(Collect("B", path, options), Lines{"B"});
}

}  // namespace
}  // namespace velmorin

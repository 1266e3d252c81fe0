// Reads that fail or come short: what was delivered stays delivered, the OS code travels up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::OracleSearch;
using testing::StoredFile;
using Lines = std::vector<std::string>;

Lines Entries() {
  Lines entries;
  for (int i = 0; i < 60; ++i) {
    entries.push_back(std::to_string(100 + i * 7) + (i % 3 ? " AB" : " CD") + std::string(i % 11, 'X'));
  }
  return entries;
}

// Every failure point, every block and read size, several OS codes: the lines before the
// failure are the file's own, in order, and the error keeps its code and text.
TEST(ReadFaults, FailureAfterEveryByteCount) {
  const std::string bytes = StoredFile(Entries());
  const struct {
    int code;
    const char* message;
  } codes[] = {{EIO, "Read error"}, {ENOSPC, "No space left on device"}, {ESTALE, "Stale file handle"}};
  for (const auto& sizes : testing::SizeVariants()) {
    const std::size_t bs = sizes.options.blockSize;
    for (std::size_t failAt = 0; failAt < bytes.size(); ++failAt) {
      const auto& c = codes[failAt % 3];
      testing::ShapedSource source(bytes, {.failAt = failAt, .code = c.code});
      Lines lines;
      try {
        testing::SearchInto("ab", source, lines, sizes.options);
        ADD_FAILURE() << sizes.label << " fail at " << failAt << ": no error";
      } catch (const DirectoryError& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.path(), "velmorin.tel");
      }
      // Every record of the blocks taken whole went out; those of a block's part that arrived
      // before the failure may have too, and nothing after it.
      const Lines surely = OracleSearch("AB", std::string_view(bytes).substr(0, failAt / bs * bs));
      const Lines perhaps = OracleSearch("AB", std::string_view(bytes).substr(0, failAt));
      ASSERT_GE(lines.size(), surely.size()) << sizes.label << " fail at " << failAt;
      ASSERT_LE(lines.size(), perhaps.size()) << sizes.label << " fail at " << failAt;
      ASSERT_TRUE(std::equal(lines.begin(), lines.end(), perhaps.begin())) << sizes.label << " fail at " << failAt;
    }
  }
}

// A failure at or after the end of the data is never reached.
TEST(ReadFaults, FailureBeyondTheEndIsNeverSeen) {
  const std::string bytes = StoredFile(Entries());
  for (const std::size_t failAt : {bytes.size(), bytes.size() + 1}) {
    testing::ShapedSource source(bytes, {.failAt = failAt, .code = EIO});
    Lines lines;
    EXPECT_NO_THROW(testing::SearchInto("AB", source, lines));
    EXPECT_EQ(lines, OracleSearch("AB", bytes));
  }
}

// A pipe hands the real file layer short reads and no known size; the end is its close.
TEST(ReadFaults, ShortReadsFromAPipe) {
  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string bytes = StoredFile(Entries());
  std::thread writer([&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    for (std::size_t at = 0, step = 1; at < bytes.size(); at += step, step = step % 13 + 1) {
      const std::size_t n = std::min(step, bytes.size() - at);
      if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
      if (step % 5 == 0) std::this_thread::yield();
    }
    ::close(fd);
  });
  const Lines lines = testing::Collect("ab", path);
  writer.join();
  EXPECT_EQ(lines, OracleSearch("AB", bytes));
  EXPECT_EQ(lines.size(), 40u);
}

// The bytes of a file not yet read, read through the file layer in chunks until it says the end.
std::string ReadRest(FileSource& file, std::size_t chunk) {
  std::string bytes;
  for (std::string part(chunk, '\0'); !file.AtEnd();) bytes.append(part, 0, file.Read(part.data(), chunk));
  return bytes;
}

// The size a file gives is a hint: a pseudo-file that says 0 but has content, and a file that
// grows after it was opened, are read to their end.
TEST(ReadFaults, TheFileSizeIsAHintNotTheEnd) {
  // This process's arguments, each ended by a 0x00 byte: records. "4" is '/' in stored form.
  const std::string cmdline = "/proc/self/cmdline";
  struct stat st {};
  ASSERT_EQ(::stat(cmdline.c_str(), &st), 0);
  ASSERT_EQ(st.st_size, 0);  // what makes the case
  const std::string bytes = testing::ReadFile(cmdline);
  ASSERT_FALSE(bytes.empty());
  FileSource proc(cmdline);
  EXPECT_EQ(ReadRest(proc, 7), bytes);
  const Lines found = testing::Collect("4", cmdline);
  EXPECT_EQ(found, OracleSearch("4", bytes));
  EXPECT_FALSE(found.empty());

  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  const std::string first = StoredFile({"AB 1", "CD"}), later = StoredFile({"AB 2"});
  testing::WriteFile(path, first);
  FileSource file(path);
  std::string got(3, '\0');  // a first read, before the file grows
  ASSERT_EQ(file.Read(got.data(), got.size()), 3u);
  std::ofstream(path, std::ios::binary | std::ios::app) << later;
  got += ReadRest(file, 7);
  EXPECT_EQ(got, first + later);
}

}  // namespace
}  // namespace velmorin

// Files that cannot be opened, and a thousand searches that leave no descriptor open.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "tests/support/support.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::StoredFile;
using testing::TempDir;
using testing::WriteFile;

// The error a search of path raises; code 0 when it raised none. Nothing may be delivered.
DirectoryError OpenFailure(const std::string& path) {
  try {
    SearchDirectory("A", path, RecordSink([](std::string_view) -> SinkReply {
                      ADD_FAILURE() << "a line from a file that failed to open";
                      return SinkReply::Stop;
                    }));
  } catch (const DirectoryError& e) {
    return e;
  }
  return DirectoryError(Failure::Open, 0, "", path);
}

TEST(OpenFaults, Table) {
  TempDir dir;
  WriteFile(dir / "plain", StoredFile({"A"}));
  ::mkdir((dir / "velmorin.tel").c_str(), 0755);
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  ASSERT_EQ(::symlink("absent", (dir / "dangling").c_str()), 0);
  const struct {
    std::string path;
    int code;
    const char* message;
  } cases[] = {
      {dir / "missing", ENOENT, "File not found"},
      {"", ENOENT, "File not found"},
      {dir / "dangling", ENOENT, "File not found"},
      {dir / "no-folder/velmorin.tel", ENOENT, "File not found"},
      {dir / "plain/velmorin.tel", ENOTDIR, "Path not found"},
      {dir / "velmorin.tel", EISDIR, "Is a directory, not a file"},
      {dir / "loop", ELOOP, "Too many levels of symbolic links"},
      {std::string(5000, 'n'), ENAMETOOLONG, "File name too long"},
  };
  const int before = testing::OpenDescriptorCount();
  for (const auto& c : cases) {
    const DirectoryError e = OpenFailure(c.path);
    EXPECT_EQ(e.failure(), Failure::Open) << c.path.substr(0, 80);
    EXPECT_EQ(e.code(), c.code) << c.path.substr(0, 80);
    EXPECT_STREQ(e.what(), c.message) << c.path.substr(0, 80);
    EXPECT_EQ(e.path(), c.path);
  }
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

// A file the kernel refuses to read even to root: a write-only attribute of the kernel's
// own file system answers an open for reading with EACCES.
TEST(OpenFaults, KernelRefusesReading) {
  const char* path = "/sys/bus/pci/rescan";
  struct stat st {};
  if (::stat(path, &st) != 0 || (st.st_mode & 0444) != 0) GTEST_SKIP() << "no write-only sysfs file here";
  const DirectoryError e = OpenFailure(path);
  EXPECT_EQ(e.code(), EACCES);
  EXPECT_STREQ(e.what(), "Access denied");
}

// A file without read permission. Root reads it anyway, so as root a child process gives up
// its privileges first and reports what it saw in its exit status.
TEST(OpenFaults, NoReadPermission) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile({"A"}));
  ::chmod(path.c_str(), 0);
  ::chmod(dir.path().c_str(), 0755);
  if (::geteuid() != 0) {
    const DirectoryError e = OpenFailure(path);
    EXPECT_EQ(e.code(), EACCES);
    EXPECT_STREQ(e.what(), "Access denied");
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
    try {
      SearchDirectory("A", path, RecordSink([](std::string_view) { return SinkReply::GoOn; }));
      ::_exit(91);
    } catch (const DirectoryError& e) {
      ::_exit(e.code() == EACCES && std::string(e.what()) == "Access denied" && e.path() == path ? 0 : 92);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "90: could not drop privileges, 91: no error, 92: wrong error";
}

// Each way a search can end, a thousand times over: the count of open descriptors stays put.
TEST(OpenFaults, ThousandSearchesLeaveNoDescriptorOpen) {
  TempDir dir;
  const std::string good = dir / "velmorin.tel";
  const std::string overlong = dir / "overlong.tel";
  WriteFile(good, StoredFile({"AB", "AC", "AD"}));
  WriteFile(overlong, StoredFile({"AB"}) + std::string(300, 'x'));
  const SearchOptions tiny{.blockSize = 16, .readSize = 16, .maxRecordSize = 100};
  std::FILE* sink = std::fopen("/dev/null", "w");
  ASSERT_NE(sink, nullptr);
  const int before = testing::OpenDescriptorCount();
  int failures = 0;
  for (int i = 0; i < 1000; ++i) {
    try {
      switch (i % 8) {
        case 0: EXPECT_EQ(testing::Collect("A", good).size(), 3u); break;
        case 1: testing::Collect("A", dir / "missing"); break;
        case 2: testing::Collect("A", dir.path()); break;
        case 3: testing::Collect("A", overlong, tiny); break;
        case 4:  // the sink fails the search
          SearchDirectory("A", good,
                          RecordSink([](std::string_view) -> SinkReply { throw std::runtime_error("sink"); }));
          break;
        case 5:  // the sink stops it
          SearchDirectory("A", good, RecordSink([](std::string_view) { return SinkReply::Stop; }));
          break;
        case 6: EXPECT_EQ(RunFind({"--file", dir / "missing", "a"}, sink, sink, false), 2); break;
        case 7:
          EXPECT_EQ(RunPack({"--demo", "10", dir / "out.tel"}, sink, sink,
                            [](int, const void*, std::size_t) -> ssize_t {
                              errno = EIO;
                              return -1;
                            }),
                    2);
          break;
      }
    } catch (const std::exception&) {
      ++failures;
    }
  }
  EXPECT_EQ(failures, 500);  // cases 1 to 4
  EXPECT_EQ(testing::OpenDescriptorCount(), before);
  std::fclose(sink);
}

}  // namespace
}  // namespace velmorin

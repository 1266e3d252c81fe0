// velmorin-pack on a failing disk: the old OUTPUT stays, no temporary file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

#include "tests/support.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

int Pack(const std::vector<std::string>& args, WriteCall write = {}) {
  std::FILE* err = std::fopen("/dev/null", "w");
  const int status = RunPack(args, err, std::move(write));
  std::fclose(err);
  return status;
}

// A list of entries big enough for several flushes.
std::string Input() {
  std::string text;
  for (int i = 0; i < 60000; ++i) text += std::to_string(i) + " ТОШМАТОВ ЛОЛА КЎЧАСИ\n";
  return text;
}

// A writer that takes at most step bytes a call, is interrupted now and then, and after
// limit bytes fails with code (or reports nothing written when code is 0).
WriteCall Writer(std::size_t limit, std::size_t step, int code) {
  auto written = std::make_shared<std::size_t>(0);
  auto calls = std::make_shared<int>(0);
  return [=](int fd, const void* data, std::size_t size) -> ssize_t {
    if (++*calls % 7 == 0) {
      errno = EINTR;
      return -1;
    }
    if (*written >= limit) {
      if (code == 0) return 0;
      errno = code;
      return -1;
    }
    const std::size_t n = std::min({size, step, limit - *written});
    const ssize_t put = ::write(fd, data, n);
    if (put > 0) *written += static_cast<std::size_t>(put);
    return put;
  };
}

TEST(PackFaults, ShortAndInterruptedWritesGiveTheSameFile) {
  TempDir dir;
  WriteFile(dir / "in.txt", Input());
  ASSERT_EQ(Pack({dir / "in.txt", dir / "plain.tel"}), 0);
  ASSERT_EQ(Pack({dir / "in.txt", dir / "short.tel"}, Writer(SIZE_MAX, 4093, EIO)), 0);
  EXPECT_EQ(ReadFile(dir / "short.tel"), ReadFile(dir / "plain.tel"));
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"in.txt", "plain.tel", "short.tel"}));
}

TEST(PackFaults, WriteFailingPartWayKeepsTheOldOutput) {
  TempDir dir;
  WriteFile(dir / "in.txt", Input());
  const std::size_t size = (std::filesystem::file_size(dir / "in.txt"));
  for (const int code : {ENOSPC, EIO, EDQUOT, 0}) {
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20, size / 2}) {
      WriteFile(dir / "out.tel", "old");
      EXPECT_EQ(Pack({dir / "in.txt", dir / "out.tel"}, Writer(limit, 1 << 16, code)), 2) << code << " " << limit;
      EXPECT_EQ(ReadFile(dir / "out.tel"), "old") << code << " " << limit;
      EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"in.txt", "out.tel"})) << code << " " << limit;
    }
  }
}

// A real full disk: a tmpfs of 64 KiB, mounted where the tests may (as root).
TEST(PackFaults, RealFullDisk) {
  TempDir dir;
  const std::string disk = dir / "disk";
  std::filesystem::create_directory(disk);
  if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  WriteFile(disk + "/velmorin.tel", "old");
  const int status = Pack({"--demo", "100000", disk + "/velmorin.tel"});
  const std::string kept = ReadFile(disk + "/velmorin.tel");
  const auto files = FilesIn(disk);
  ::umount2(disk.c_str(), MNT_DETACH);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(files, std::vector<std::string>{"velmorin.tel"});
}

}  // namespace
}  // namespace velmorin

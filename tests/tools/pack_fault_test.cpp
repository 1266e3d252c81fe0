// velmorin-pack on a failing disk or cut short by a signal: the old OUTPUT stays, no
// temporary file is left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "directory/base/error.h"
#include "tests/support/support.h"
#include "tools/atomic_file.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

testing::ToolRun PackRun(const std::vector<std::string>& args, WriteCall write = {}) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunPack(args, out, err, write); });
}

int Pack(const std::vector<std::string>& args, WriteCall write = {}) { return PackRun(args, std::move(write)).status; }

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
  EXPECT_EQ(testing::FilesIn(dir.path()), (std::vector<std::string>{"in.txt", "plain.tel", "short.tel"}));
}

// A list or the demo, failing after limit bytes with each code (0: a write that puts nothing).
TEST(PackFaults, WriteFailingPartWayKeepsTheOldOutput) {
  TempDir dir;
  WriteFile(dir / "in.txt", Input());
  const std::size_t size = (std::filesystem::file_size(dir / "in.txt"));
  struct Case {
    std::vector<std::string> input;
    int code;
    std::size_t limit;
  };
  // A write failure says it was writing, never "Read error" for EIO.
  const std::map<int, std::string> messages = {{ENOSPC, "No space left on device"},
                                               {EIO, "Write error"},
                                               {EDQUOT, "Disk quota exceeded"},
                                               {0, "No space left on device"}};
  std::vector<Case> cases;
  for (const auto& [code, message] : messages) {
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20, size / 2}) {
      cases.push_back({{dir / "in.txt"}, code, limit});
    }
  }
  for (const std::size_t limit : {0, 1, 4096}) cases.push_back({{"--demo", "100000"}, ENOSPC, limit});
  for (const std::size_t limit : {0, 4096}) cases.push_back({{"--demo", "100000"}, EIO, limit});
  for (const bool named : {false, true})
    for (const Case& c : cases) {
      UseNamedTemporaries(named);
      const std::string label =
          c.input[0] + " " + std::to_string(c.code) + " " + std::to_string(c.limit) + (named ? " named" : "");
      WriteFile(dir / "out.tel", "old");
      std::vector<std::string> args = c.input;
      args.push_back(dir / "out.tel");
      const testing::ToolRun run = PackRun(args, Writer(c.limit, 1 << 16, c.code));
      EXPECT_EQ(run.status, 2) << label;
      EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "out.tel") + ": " + messages.at(c.code) + "\n") << label;
      EXPECT_EQ(ReadFile(dir / "out.tel"), "old") << label;
      EXPECT_EQ(testing::FilesIn(dir.path()), (std::vector<std::string>{"in.txt", "out.tel"})) << label;
    }
  UseNamedTemporaries(false);
}

// Bytes the child has written to files in dir, through its open descriptors: an unnamed
// temporary shows nowhere else.
std::uintmax_t WrittenInto(pid_t child, const std::string& dir) {
  std::uintmax_t most = 0;
  std::error_code ignored;
  const std::string fds = "/proc/" + std::to_string(child) + "/fd";
  for (const auto& e : std::filesystem::directory_iterator(fds, ignored)) {
    const std::string to = std::filesystem::read_symlink(e.path(), ignored).string();
    if (!to.starts_with(dir + "/")) continue;
    const std::uintmax_t size = std::filesystem::file_size(e.path(), ignored);
    if (!ignored) most = std::max(most, size);
  }
  return most;
}

// The output's failures are write failures, the list's are the open's or the read's; each
// names its file.
TEST(PackFaults, EachFailureSaysWhatFailed) {
  TempDir dir;
  WriteFile(dir / "in.txt", "AB\n");
  std::filesystem::create_directory(dir / "folder");
  const auto failing = [](int, const void*, std::size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  const struct {
    const char* label;
    std::function<void()> pack;
    Failure failure;
    int code;
    std::string path;
  } cases[] = {
      {"a folder that is not there",
       [&] {
         const OutputTarget target(dir / "none/out.tel");
         AtomicFile out(target);
       },
       Failure::Write, ENOENT, dir / "none/out.tel"},
      {"the disk fails",
       [&] {
         const OutputTarget target(dir / "out.tel");
         AtomicFile out(target, failing);
         out.Write("AB");
         out.Commit();
       },
       Failure::Write, EIO, dir / "out.tel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      c.pack();
      ADD_FAILURE() << "no error raised";
    } catch (const DirectoryError& e) {
      EXPECT_EQ(e.failure(), c.failure);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.path(), c.path);
    }
  }
  // What the tool says of its list.
  EXPECT_EQ(PackRun({dir / "missing.txt", dir / "out.tel"}).err,
            "velmorin-pack: " + (dir / "missing.txt") + ": File not found\n");
  EXPECT_EQ(PackRun({dir / "folder", dir / "out.tel"}).err,
            "velmorin-pack: " + (dir / "folder") + ": Is a directory, not a file\n");
  EXPECT_EQ(testing::FilesIn(dir.path()), (std::vector<std::string>{"folder", "in.txt"}));
}

// A pack signalled part-way, in a child as velmorin-pack runs: the old output stays byte for
// byte, the temporary goes, and the signal ends the program as it would have. A named
// temporary is removed by the handlers, so SIGKILL leaves one; an unnamed one never shows.
TEST(PackFaults, SignalPartWay) {
  struct Case {
    bool named;
    int signal;
    std::uintmax_t after;  // bytes written before the signal
  };
  std::vector<Case> cases;
  for (const bool named : {true, false}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({named, signal, 4u << 20});
  }
  for (const std::uintmax_t after : {std::uintmax_t{1}, std::uintmax_t{3} << 20, std::uintmax_t{9} << 20}) {
    cases.push_back({false, SIGKILL, after});
  }
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.signal) + (c.named ? " named " : " unnamed ") + std::to_string(c.after);
    TempDir dir;
    const std::string old = testing::StoredFile({"OLD 1", "OLD 2"});
    WriteFile(dir / "out.tel", old);
    std::string out = dir / "out.tel";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      UseNamedTemporaries(c.named);
      std::string args[] = {"velmorin-pack", "--demo", "100000000", out};
      char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
      ::_exit(PackMain(4, argv));
    }
    // A whole run would write 4.6 GB.
    bool partWay = false;
    for (int wait = 0; wait < 20000 && !partWay; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      partWay = WrittenInto(child, dir.path()) >= c.after;
    }
    ::kill(child, partWay ? c.signal : SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(partWay) << label << ": the temporary did not grow";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << label << ": status " << status;
    EXPECT_EQ(ReadFile(out), old) << label;
    EXPECT_EQ(testing::FilesIn(dir.path()), std::vector<std::string>{"out.tel"}) << label;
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
  const auto files = testing::FilesIn(disk);
  ::umount2(disk.c_str(), MNT_DETACH);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(files, std::vector<std::string>{"velmorin.tel"});
}

}  // namespace
}  // namespace velmorin

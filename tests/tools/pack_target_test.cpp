// Where velmorin-pack writes and what it reads, run as root in a shared folder: nodes that are
// no regular file, other users' links, set-id bits, owners, file-size limits, endless lines and
// a flipping path.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/support.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

// An unprivileged user that exists on every Debian system.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

ToolRun Pack(const std::vector<std::string>& args) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunPack(args, out, err); });
}

std::string Refused(const std::string& output, const std::string& why) {
  return "velmorin-pack: " + output + ": " + why + "; nothing was written\n";
}

struct stat Lstat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A FIFO, a character device, a folder and a link to one of them: refused, left as they were,
// both for a list and for the demo.
TEST(PackTarget, OutputThatIsNoRegularFile) {
  TempDir dir;
  WriteFile(dir / "in.txt", "AB 1\n");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("/dev/null", dir / "null-link");
  std::filesystem::create_symlink("fifo", dir / "fifo-link");
  std::vector<std::string> outputs = {"fifo", "sub", "sub/", "null-link", "fifo-link"};
  // A device node of its own where the test may make one.
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) outputs.push_back("null");
  const struct stat devNull = Lstat("/dev/null");
  for (const std::string& name : outputs) {
    for (const bool demo : {false, true}) {
      const std::string output = dir / name;
      const struct stat before = Lstat(output);
      const ToolRun run = demo ? Pack({"--demo", "10", output}) : Pack({dir / "in.txt", output});
      EXPECT_EQ(run.status, 2) << name;
      EXPECT_EQ(run.err, Refused(output, "not a regular file")) << name;
      const struct stat after = Lstat(output);
      EXPECT_EQ(after.st_ino, before.st_ino) << name;
      EXPECT_EQ(after.st_mode, before.st_mode) << name;
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << name;
    }
  }
  EXPECT_EQ(Lstat("/dev/null").st_ino, devNull.st_ino);
  EXPECT_TRUE(S_ISCHR(Lstat("/dev/null").st_mode));
  std::vector<std::string> expected = {"fifo", "fifo-link", "in.txt", "null-link", "sub"};
  if (outputs.back() == "null") expected.insert(expected.begin() + 3, "null");
  EXPECT_EQ(FilesIn(dir.path()), expected);
  EXPECT_EQ(FilesIn(dir / "sub"), std::vector<std::string>{});
}

TEST(PackTarget, SetIdBitsAreDropped) {
  const struct { mode_t before, after; } cases[] = {{06777, 0777}, {04755, 0755}, {02640, 0640}, {01644, 01644}};
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in.txt", "AB 1\n");
    WriteFile(dir / "out.tel", "old");
    ASSERT_EQ(::chmod((dir / "out.tel").c_str(), c.before), 0);
    ASSERT_EQ(Pack({dir / "in.txt", dir / "out.tel"}).status, 0) << std::oct << c.before;
    EXPECT_EQ(Lstat(dir / "out.tel").st_mode & 07777, c.after) << std::oct << c.before;
  }
}

// Root packing over another user's private file leaves it that user's.
TEST(PackTarget, RootKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  for (const bool demo : {false, true}) {
    TempDir dir;
    WriteFile(dir / "in.txt", "AB 1\n");
    WriteFile(dir / "out.tel", "old");
    ASSERT_EQ(::chown((dir / "out.tel").c_str(), Nobody, NoGroup), 0);
    ASSERT_EQ(::chmod((dir / "out.tel").c_str(), 0600), 0);
    const ToolRun run = demo ? Pack({"--demo", "10", dir / "out.tel"}) : Pack({dir / "in.txt", dir / "out.tel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat after = Lstat(dir / "out.tel");
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, NoGroup);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_NE(ReadFile(dir / "out.tel"), "old");
  }
}

// A link in a sticky folder that everyone may write to is followed only when it is the invoking
// user's or the folder's owner's, as an OUTPUT and as an INPUT alike.
struct SharedFolderLink {
  const char* label;
  mode_t folderMode;
  uid_t folderOwner, linkOwner;
  bool followed;
};
constexpr SharedFolderLink SharedFolderLinks[] = {
    {"another user's link in a sticky shared folder", 01777, 0, Nobody, false},
    {"the same with the folder's owner another user", 01777, Nobody - 1, Nobody, false},
    {"the invoking user's own link", 01777, Nobody, 0, true},
    {"a link of the folder's owner", 01777, Nobody, Nobody, true},
    {"a shared folder that is not sticky", 0777, 0, Nobody, true},
    {"a sticky folder only its owner writes to", 01755, Nobody - 1, Nobody, true},
};

// The links are given to other users with lchown, as root.
TEST(PackTarget, LinksInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  for (const auto& c : SharedFolderLinks) {
    // The link names the file, or a folder on the way to it.
    for (const bool onTheWay : {false, true}) {
      TempDir dir;
      const std::string shared = dir / "shared";
      std::filesystem::create_directory(shared);
      std::filesystem::create_directory(dir / "private");
      WriteFile(dir / "in.txt", "AB 1\n");
      WriteFile(dir / "private/victim", "precious");
      const std::string link = shared + (onTheWay ? "/dir" : "/phone.tel");
      const std::string output = shared + (onTheWay ? "/dir/victim" : "/phone.tel");
      std::filesystem::create_symlink(onTheWay ? dir / "private" : dir / "private/victim", link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
      ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
      const std::string label = std::string(c.label) + (onTheWay ? ", on the way" : ", at the end");
      const ToolRun run = Pack({dir / "in.txt", output});
      if (c.followed) {
        EXPECT_EQ(run.status, 0) << label << ": " << run.err;
        EXPECT_EQ(ReadFile(dir / "private/victim"), testing::StoredFile({"AB 1"})) << label;
      } else {
        EXPECT_EQ(run.status, 2) << label;
        EXPECT_EQ(run.err, Refused(output, "a link another user made in a shared folder, not followed")) << label;
        EXPECT_EQ(ReadFile(dir / "private/victim"), "precious") << label;
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link)) << label;
      EXPECT_EQ(FilesIn(shared).size(), 1u) << label;
      EXPECT_EQ(FilesIn(dir / "private"), std::vector<std::string>{"victim"}) << label;
    }
  }
}

// The same links as INPUT: root must not copy a private file, mode 0600, to a new file that
// everyone may read, through another user's link; nothing is written then.
TEST(PackTarget, InputLinksInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  const mode_t mask = ::umask(022);
  for (const auto& c : SharedFolderLinks) {
    for (const bool onTheWay : {false, true}) {
      TempDir dir;
      const std::string shared = dir / "shared";
      std::filesystem::create_directory(shared);
      std::filesystem::create_directory(dir / "private");
      WriteFile(dir / "private/secret", "AB 1\n");
      ASSERT_EQ(::chmod((dir / "private/secret").c_str(), 0600), 0);
      const std::string link = shared + (onTheWay ? "/dir" : "/list.txt");
      const std::string input = shared + (onTheWay ? "/dir/secret" : "/list.txt");
      std::filesystem::create_symlink(onTheWay ? dir / "private" : dir / "private/secret", link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
      ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
      const std::string label = std::string(c.label) + (onTheWay ? ", on the way" : ", at the end");
      const ToolRun run = Pack({input, dir / "out.tel"});
      if (c.followed) {
        EXPECT_EQ(run.status, 0) << label << ": " << run.err;
        EXPECT_EQ(ReadFile(dir / "out.tel"), testing::StoredFile({"AB 1"})) << label;
      } else {
        EXPECT_EQ(run.status, 2) << label;
        EXPECT_EQ(run.err, Refused(input, "a link another user made in a shared folder, not followed")) << label;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.tel")) << label;
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link)) << label;
      EXPECT_EQ(FilesIn(dir.path()), (c.followed ? std::vector<std::string>{"out.tel", "private", "shared"}
                                                 : std::vector<std::string>{"private", "shared"}))
          << label;
    }
  }
  ::umask(mask);
}

// Inputs that are no regular file or come through /proc's links to open files are read as
// before: the walk leaves a link to an open file (a pipe has no path) to the kernel.
TEST(PackTarget, InputsThroughProc) {
  TempDir dir;
  WriteFile(dir / "list.txt", "AB 1\n");
  const int fd = ::open((dir / "list.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "CD 2\n", 5), 5);
  ::close(ends[1]);
  const struct {
    std::string input, written;
  } cases[] = {
      {"/proc/self/fd/" + std::to_string(fd), testing::StoredFile({"AB 1"})},
      {"/dev/fd/" + std::to_string(ends[0]), testing::StoredFile({"CD 2"})},
      {"/proc/self/cwd/" + std::filesystem::relative(dir / "list.txt").string(), testing::StoredFile({"AB 1"})},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir / "out.tel");
    const ToolRun run = Pack({c.input, dir / "out.tel"});
    EXPECT_EQ(run.status, 0) << c.input << ": " << run.err;
    EXPECT_EQ(ReadFile(dir / "out.tel"), c.written) << c.input;
  }
  ::close(fd);
  ::close(ends[0]);
}

// Paths of every shape resolve to the file they name; a path that names a folder is refused.
TEST(PackTarget, PathShapes) {
  TempDir dir;
  WriteFile(dir / "in.txt", "AB 1\n");
  std::filesystem::create_directories(dir / "a/b");
  std::filesystem::create_symlink("a/b", dir / "to-b");
  std::filesystem::create_symlink(dir / "a", dir / "abs-a");
  std::filesystem::create_symlink("../../out.tel", dir / "a/b/up");
  std::filesystem::create_symlink(".", dir / "here");
  const std::string made = testing::StoredFile({"AB 1"});
  const struct {
    std::string output, changed;  // changed: empty for a refusal
  } cases[] = {
      {dir / "a/b/x.tel", dir / "a/b/x.tel"},
      {dir / "a//b/./y.tel", dir / "a/b/y.tel"},
      {dir / "a/b/../z.tel", dir / "a/z.tel"},
      {dir / "to-b/w.tel", dir / "a/b/w.tel"},
      {dir / "abs-a/b/v.tel", dir / "a/b/v.tel"},
      {dir / "a/b/up", dir / "out.tel"},
      {dir / "here/here/u.tel", dir / "u.tel"},
      {dir / "a/b/", ""},
      {dir / "a/b/..", ""},
      {dir / "here", ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = Pack({dir / "in.txt", c.output});
    if (c.changed.empty()) {
      EXPECT_EQ(run.err, Refused(c.output, "not a regular file")) << c.output;
    } else {
      EXPECT_EQ(run.status, 0) << c.output << ": " << run.err;
      EXPECT_EQ(ReadFile(c.changed), made) << c.output;
    }
  }
}

// An output in a folder that does not exist names that folder, the first one missing, as the
// path leads to it through links and "..", rather than calling the file not found; nothing is
// made, for a list or for the demo.
TEST(PackTarget, MissingFolders) {
  TempDir temp;
  // The folder as the kernel names it, since the message names the folders it walked through.
  const std::string dir = std::filesystem::canonical(temp.path());
  WriteFile(dir + "/in.txt", "AB 1\n");
  std::filesystem::create_directories(dir + "/a/b");
  std::filesystem::create_symlink("none/sub", dir + "/to-none");
  std::filesystem::create_symlink(dir + "/gone/sub", dir + "/abs-gone");
  std::filesystem::create_symlink("none/new.tel", dir + "/dangling.tel");
  std::filesystem::create_symlink("../../none", dir + "/a/b/up-none");
  const std::string base = std::filesystem::path(dir).filename();
  const auto missing = [](const std::string& folder) { return "the folder " + folder + " does not exist"; };
  const struct {
    std::string output;  // relative ones from dir
    std::string why;
  } cases[] = {
      {dir + "/none/x.tel", missing(dir + "/none")},
      {dir + "/none/deeper/x.tel", missing(dir + "/none")},
      {dir + "/a/none/x.tel", missing(dir + "/a/none")},
      {dir + "/none/", missing(dir + "/none")},
      {dir + "/a/b/../../none/x.tel", missing(dir + "/none")},
      {dir + "/to-none/x.tel", missing(dir + "/none")},
      {dir + "/abs-gone/x.tel", missing(dir + "/gone")},
      {dir + "/dangling.tel", missing(dir + "/none")},
      {dir + "/a/b/up-none/x.tel", missing(dir + "/none")},
      {"none/x.tel", missing("none")},
      {"a/../none/x.tel", missing("none")},
      {"../" + base + "/none/x.tel", missing("../" + base + "/none")},
      {dir + "/in.txt/x.tel", dir + "/in.txt is not a folder"},
      {"a/b/../../in.txt/x.tel", "in.txt is not a folder"},
  };
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const auto& c : cases) {
    for (const bool demo : {false, true}) {
      const ToolRun run = demo ? Pack({"--demo", "10", c.output}) : Pack({"in.txt", c.output});
      EXPECT_EQ(run.status, 2) << c.output;
      EXPECT_EQ(run.err, "velmorin-pack: " + c.output + ": " + c.why + "\n") << c.output;
    }
  }
  std::filesystem::current_path(old);
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a", "abs-gone", "dangling.tel", "in.txt", "to-none"}));
  EXPECT_EQ(FilesIn(dir + "/a/b"), std::vector<std::string>{"up-none"});
}

// Runs velmorin-pack in a child as the program runs, with its stderr in a file; the child's
// exit status and its peak memory in KiB.
struct ChildRun {
  int status;
  long maxRssKiB;
  std::string err;
};

ChildRun PackInChild(
    std::vector<std::string> args, const std::string& errFile, const std::function<void()>& before = [] {},
    const std::function<void()>& parent = [] {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    before();
    args.insert(args.begin(), "velmorin-pack");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::_exit(PackMain(static_cast<int>(args.size()), argv.data()));
  }
  parent();
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return {status, usage.ru_maxrss, ReadFile(errFile)};
}

// A file-size limit fails the write with a message instead of killing the program with
// SIGXFSZ, and the temporary goes, named or not.
TEST(PackTarget, FileSizeLimit) {
  for (const bool named : {false, true}) {
    TempDir dir;
    WriteFile(dir / "out.tel", "old");
    const ChildRun run = PackInChild({"--demo", "100000", dir / "out.tel"}, dir / "err", [&] {
      UseNamedTemporaries(named);
      const struct rlimit limit = {1 << 20, 1 << 20};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << named << ": status " << run.status;
    EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "out.tel") + ": File too large\n") << named;
    EXPECT_EQ(ReadFile(dir / "out.tel"), "old") << named;
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"err", "out.tel"})) << named;
  }
}

// A line without end is refused once it passes the bound, in bounded memory: 300 MiB through
// a pipe (the writer stops when the reader goes), and /dev/zero. The child starts with what
// this process holds, so its peak is taken above this process's own.
TEST(PackTarget, EndlessLine) {
  struct rusage self {};
  ::getrusage(RUSAGE_SELF, &self);
  const long bound = self.ru_maxrss + (64 << 10);
  const std::string message =
      ":1: refused: a line longer than 4194304 bytes, more than the 1048576 characters "
      "a directory file allows\n";
  TempDir dir;
  WriteFile(dir / "out.tel", "old");
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string input = "/dev/fd/" + std::to_string(pipe[0]);
  std::uint64_t streamed = 0;
  const ChildRun piped = PackInChild(
      {input, dir / "out.tel"}, dir / "err", [&] { ::close(pipe[1]); },
      [&] {
        ::close(pipe[0]);
        const auto old = std::signal(SIGPIPE, SIG_IGN);
        const std::string chunk(1 << 20, 'X');
        while (streamed < (std::uint64_t{300} << 20)) {
          const ssize_t put = ::write(pipe[1], chunk.data(), chunk.size());
          if (put <= 0) break;
          streamed += static_cast<std::uint64_t>(put);
        }
        ::close(pipe[1]);
        std::signal(SIGPIPE, old);
      });
  EXPECT_TRUE(WIFEXITED(piped.status) && WEXITSTATUS(piped.status) == 2) << piped.status;
  EXPECT_EQ(piped.err, "velmorin-pack: " + input + message);
  EXPECT_LT(streamed, std::uint64_t{300} << 20) << "the reader read it all";
  EXPECT_LT(piped.maxRssKiB, bound);

  const ChildRun zero = PackInChild({"/dev/zero", dir / "out.tel"}, dir / "err");
  EXPECT_TRUE(WIFEXITED(zero.status) && WEXITSTATUS(zero.status) == 2) << zero.status;
  EXPECT_EQ(zero.err, "velmorin-pack: /dev/zero" + message);
  EXPECT_LT(zero.maxRssKiB, bound);
  EXPECT_EQ(ReadFile(dir / "out.tel"), "old");
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"err", "out.tel"}));
}

// The output's link flips between another file and the list while packs run: the list is
// never written, each pack either writes the other file or refuses.
TEST(PackTarget, OutputFlippingToTheInput) {
  TempDir dir;
  const std::string list = "AB 1\nAB 2\n";
  WriteFile(dir / "l.txt", list);
  WriteFile(dir / "other.tel", "old");
  std::filesystem::create_symlink("other.tel", dir / "to-other");
  std::filesystem::create_symlink("l.txt", dir / "to-list");
  std::filesystem::create_symlink("other.tel", dir / "out.tel");
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    for (int i = 0; !done; ++i) {
      // Hard links of the two links, renamed into place: out.tel always exists.
      const std::string from = dir / (i % 2 ? "to-other" : "to-list");
      if (::link(from.c_str(), (dir / "next").c_str()) == 0) {
        ::rename((dir / "next").c_str(), (dir / "out.tel").c_str());
      }
    }
  });
  int written = 0, refused = 0;
  for (int i = 0; i < 400; ++i) {
    const ToolRun run = Pack({dir / "l.txt", dir / "out.tel"});
    if (run.status == 0) {
      ++written;
    } else {
      ++refused;
      EXPECT_EQ(run.err, Refused(dir / "out.tel", "the output is the input file")) << i;
    }
    ASSERT_EQ(ReadFile(dir / "l.txt"), list) << "run " << i;
  }
  done = true;
  flipper.join();
  EXPECT_GT(written, 0);
  EXPECT_EQ(ReadFile(dir / "other.tel"), testing::StoredFile({"AB 1", "AB 2"}));
}

}  // namespace
}  // namespace velmorin

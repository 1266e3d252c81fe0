// velmorin-pack's progress line: on a terminal only, after a second, a few times a second,
// one row wide, and gone before the end or a refusal. The terminal is a pseudo-terminal.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/support.h"
#include "tools/pack.h"
#include "tools/progress.h"

namespace velmorin {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::WriteFile;

// A pseudo-terminal: stream() is its terminal side, as stderr would be, and Take() what
// reached the screen. ok() is false where the system gives none (a build chroot without
// /dev/pts).
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) return;
    ::cfmakeraw(&raw);  // bytes as written: no CR added before a line feed
    if (::tcsetattr(slave_, TCSANOW, &raw) != 0) return;
    stream_ = ::fdopen(slave_, "w");
    if (stream_ != nullptr) slave_ = -1;  // the stream closes it
  }
  ~Terminal() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return stream_ != nullptr; }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::FILE* stream() const { return stream_; }
  void SetWidth(unsigned short columns) {
    const winsize size{24, columns, 0, 0};
    ::ioctl(::fileno(stream_), TIOCSWINSZ, &size);
  }
  // What was written so far: the pty hands bytes over on a kernel worker, so read up to a
  // mark written after them.
  std::string Take() {
    std::fflush(stream_);
    constexpr std::string_view mark =
        "\x01"
        "end\x01";
    if (::write(::fileno(stream_), mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) return "(no mark)";
    std::string got;
    while (!got.ends_with(mark)) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 10000) <= 0) return got + "(timed out)";
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return got + "(read failed)";
      got.append(buffer, static_cast<std::size_t>(n));
    }
    got.resize(got.size() - mark.size());
    return got;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::FILE* stream_ = nullptr;
};

// A clock the test sets, counting how often it is read.
struct FakeClock {
  std::chrono::steady_clock::time_point start{100s}, now = start;
  int reads = 0;
  void At(std::chrono::milliseconds since) { now = start + since; }
  ProgressLine::Clock Fn() {
    return [this] {
      ++reads;
      return now;
    };
  }
};

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The first number of a drawn line that matches pattern: there '#' stands for one or more
// digits, '~' for one or more digits and points, anything else for itself; nothing when the
// line does not match.
std::optional<unsigned long> DrawnCount(const std::string& line, std::string_view pattern) {
  std::optional<unsigned long> first;
  std::size_t at = 0;
  for (const char want : pattern) {
    if (want != '#' && want != '~') {
      if (at == line.size() || line[at] != want) return std::nullopt;
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < line.size() &&
           (std::isdigit(static_cast<unsigned char>(line[at])) || (want == '~' && line[at] == '.'))) {
      ++at;
    }
    if (at == start) return std::nullopt;
    if (want == '#' && !first) first = std::stoul(line.substr(start, at - start));
  }
  if (at != line.size()) return std::nullopt;
  return first;
}

TEST(Progress, Text) {
  const struct {
    ProgressLine::Counted counted;
    std::uint64_t items, bytes;
    std::string text;
  } cases[] = {
      {{"lines"}, 0, 0, "0 lines, 0.0 MB"},
      {{"lines"}, 1234567, 87654321, "1234567 lines, 87.7 MB"},  // from a pipe: no total
      {{"lines", 0, 900000000}, 10, 450000000, "10 lines, 450.0 of 900.0 MB (50 %)"},
      {{"lines", 0, 1000}, 10, 1001, "10 lines, 0.0 of 0.0 MB (100 %)"},  // a last line without its end
      {{"entries", 40}, 12, 500000, "12 of 40 entries, 0.5 MB (30 %)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressLine::Text(c.counted, c.items, c.bytes), c.text);
}

// Quiet for the first second, then at most one line each quarter of a second, each drawn over
// the one before, and cleared at the end.
TEST(Progress, OnATerminal) {
  Terminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  FakeClock clock;
  {
    ProgressLine progress("velmorin-pack", terminal.stream(), {"lines", 0, 4000000}, clock.Fn());
    clock.At(500ms), progress.Count(1, 100);
    clock.At(999ms), progress.Count(5000, 1000000);
    EXPECT_EQ(terminal.Take(), "") << "under a second";
    clock.At(1000ms), progress.Count(10000, 2000000);
    clock.At(1100ms), progress.Count(20000, 2500000);  // too soon after the last
    clock.At(1250ms), progress.Count(30000, 3000000);
    clock.At(2000ms), progress.Count(40000, 4000000);
  }
  const std::string first = "velmorin-pack: 10000 lines, 2.0 of 4.0 MB (50 %)";
  const std::string last = "velmorin-pack: 40000 lines, 4.0 of 4.0 MB (100 %)";
  EXPECT_EQ(terminal.Take(), "\r" + first + "\rvelmorin-pack: 30000 lines, 3.0 of 4.0 MB (75 %)\r" + last + "\r" +
                                 Blanks(last.size()) + "\r");
}

// A terminal made narrow meanwhile gets the line cut to one row, its last column left free,
// and the clearing blanks no more than that row.
TEST(Progress, KeptToOneRow) {
  Terminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  FakeClock clock;
  {
    ProgressLine progress("velmorin-pack", terminal.stream(), {"lines"}, clock.Fn());
    clock.At(1s), progress.Count(10000, 2000000);
    terminal.SetWidth(20);
    clock.At(2s), progress.Count(20000, 3000000);
  }
  EXPECT_EQ(terminal.Take(), "\rvelmorin-pack: 10000 lines, 2.0 MB\rvelmorin-pack: 2000\r" + Blanks(19) + "\r");
}

// Ten million lines read the clock a few thousand times at most, and only on a terminal.
TEST(Progress, CheapPerLineAndSilentElsewhere) {
  for (const bool onTerminal : {true, false}) {
    Terminal terminal;
    if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
    std::FILE* file = std::tmpfile();
    FakeClock clock;
    {
      ProgressLine progress("velmorin-pack", onTerminal ? terminal.stream() : file, {"lines"}, clock.Fn());
      for (std::uint64_t line = 1; line <= 10000000; ++line) progress.Count(line, line * 40);
    }
    EXPECT_LT(clock.reads, 20000) << onTerminal;
    EXPECT_EQ(testing::ReadStream(file), "");  // closes it
    if (!onTerminal) {
      EXPECT_EQ(clock.reads, 0);
    }
  }
}

// velmorin-pack on a terminal, with a clock that moves 300 ms at each reading, so that every
// look draws after the first second: the lines drawn count up, and the last one is cleared
// before the end or before the refusal, which stands on a clean line.
TEST(Progress, PackOnATerminal) {
  TempDir dir;
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "AB " + std::to_string(i) + "\n";
  WriteFile(dir / "list.txt", list);
  WriteFile(dir / "bad.txt", list + "AB \xFF\n");
  const std::string size = [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(list.size()) / 1e6);
    return std::string(text);
  }();
  const struct {
    std::vector<std::string> args;
    std::string drawn;  // as DrawnCount reads it
    std::string after;  // what follows the cleared line
  } cases[] = {
      {{dir / "list.txt", dir / "out.tel"}, "velmorin-pack: # lines, #.# of " + size + " MB (# %)", ""},
      {{dir / "bad.txt", dir / "out.tel"},
       "velmorin-pack: # lines, #.# of ~ MB (# %)",
       "velmorin-pack: " + (dir / "bad.txt") + ":20001: refused at column 4: byte 0xFF is not UTF-8\n"},
      {{"--demo", "20000", dir / "demo.tel"}, "velmorin-pack: # of 20000 entries, #.# MB (# %)", ""},
  };
  for (const auto& c : cases) {
    Terminal terminal;
    if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
    std::chrono::steady_clock::time_point now{};
    const int status = RunPack(c.args, stdout, terminal.stream(), {}, [&] { return now += 300ms; });
    EXPECT_EQ(status, c.after.empty() ? 0 : 2) << c.args[0];
    const std::string screen = terminal.Take();
    // "\rDRAWN" for each line drawn, then "\r" and blanks over the last, "\r", and what follows.
    std::vector<std::string> parts;
    for (std::size_t at = 0, end; at <= screen.size(); at = end + 1) {
      end = std::min(screen.find('\r', at), screen.size());
      parts.push_back(screen.substr(at, end - at));
    }
    ASSERT_GE(parts.size(), 5u) << screen;  // "", two lines drawn at least, blanks, after
    EXPECT_EQ(parts.front(), "") << screen;
    EXPECT_EQ(parts.back(), c.after) << screen;
    const std::string& lastDrawn = parts[parts.size() - 3];
    EXPECT_EQ(parts[parts.size() - 2], Blanks(lastDrawn.size())) << screen;
    unsigned long before = 0;
    for (std::size_t i = 1; i + 2 < parts.size(); ++i) {
      const std::optional<unsigned long> drawn = DrawnCount(parts[i], c.drawn);
      ASSERT_TRUE(drawn) << parts[i];
      const unsigned long count = *drawn;
      EXPECT_GT(count, before) << parts[i];
      EXPECT_LE(count, 20001u) << parts[i];
      before = count;
    }
  }
}

// With the real clock a short run says nothing, even on a terminal.
TEST(Progress, ShortRunIsQuiet) {
  TempDir dir;
  WriteFile(dir / "list.txt", "AB 1\nAB 2\n");
  Terminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_EQ(RunPack({dir / "list.txt", dir / "out.tel"}, stdout, terminal.stream()), 0);
  EXPECT_EQ(RunPack({"--demo", "1000", dir / "demo.tel"}, stdout, terminal.stream()), 0);
  EXPECT_EQ(terminal.Take(), "");
}

}  // namespace
}  // namespace velmorin

// velmorin-find: output, exit status and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "directory/text/codepage.h"
#include "tests/support/support.h"
#include "tests/tools/standard_input.h"
#include "tools/command_line.h"
#include "tools/demo.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::StoredFile;
using testing::TempDir;
using testing::ToolRun;

ToolRun Find(const std::vector<std::string>& args) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunFind(args, out, err, false); });
}

class FindTool : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFile(file_, StoredFile({*Utf8ToCp1251("245-17-83 НОРБОЕВ АЗИЗ"), "-45- DASH",
                                          *Utf8ToCp1251("311-20-45 ТОШМАТОВ ЛОЛА"), std::string(Controls)}));
    testing::WriteFile(
        seven_, StoredFile({*Utf8ToCp1251("245-17-83 НОРБОЕВ АЗИЗ"), *Utf8ToCp1251("311-20-45 ТОШМАТОВ ЛОЛА")}, 7));
  }
  // An entry that would print as two lines and move the terminal's cursor.
  static constexpr std::string_view Controls = "CTL\nLINE\x1B[2J\r\x7F\tTAB\x01";
  TempDir dir_;
  std::string file_ = dir_ / "velmorin.tel";
  std::string seven_ = dir_ / "seven.tel";  // written with shift 7
};

TEST_F(FindTool, Table) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"--file", file_, "норбоев"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n"},
      {{"--file=" + file_, "45", "лола"}, 0, "311-20-45 ТОШМАТОВ ЛОЛА\n"},
      {{"--file", file_, "45"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n-45- DASH\n311-20-45 ТОШМАТОВ ЛОЛА\n"},
      {{"--file", file_, "--count", "45"}, 0, "3\n"},
      {{"--file", file_, "--count", "zzz"}, 1, "0\n"},
      {{"--file", file_, "zzz"}, 1, ""},
      {{"--file", file_, "--", "-45-"}, 0, "-45- DASH\n"},
      {{"--file", file_, "--raw", "лола"}, 0, *Utf8ToCp1251("311-20-45 ТОШМАТОВ ЛОЛА\n")},
      {{"--file", file_, "日"}, 1, ""},  // outside the code page: never a wrong entry
      {{"--file", file_, ""}, 1, ""},
      // Control characters (but tab) as their pictures: one entry, one line, no command.
      {{"--file", file_, "ctl"}, 0, "CTL\u240ALINE\u241B[2J\u240D\u2421\tTAB\u2401\n"},
      {{"--file", file_, "--raw", "line"}, 0, std::string(Controls) + "\n"},
      {{"--file", file_, "--count", "tab"}, 0, "1\n"},
      // A file of two entries: read with the shift given, or with the one told from it.
      {{"--file", seven_, "--shift", "7", "лола"}, 0, "311-20-45 ТОШМАТОВ ЛОЛА\n"},
      {{"--file", seven_, "--shift=0x07", "--count", "45"}, 0, "2\n"},
      {{"--file", seven_, "лола"}, 0, "311-20-45 ТОШМАТОВ ЛОЛА\n"},
      // Pasted words: a tab, a line break or a no-break space parts them as a blank does.
      {{"--file", file_, "норбоев\tазиз"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n"},
      {{"--file", file_, "азиз\r\nнорбоев\n"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n"},
      {{"--file", file_, "--count", "лола\u00A0311"}, 0, "1\n"},
      {{"--file", file_, "\u00A0\t"}, 1, ""},
      // Where each record starts: its first stored byte, counted by hand from the entries'
      // Windows-1251 lengths (22, 9, 23 bytes and a separator each).
      {{"--file", file_, "-b", "45"}, 0, "0:245-17-83 НОРБОЕВ АЗИЗ\n23:-45- DASH\n33:311-20-45 ТОШМАТОВ ЛОЛА\n"},
      {{"--file", file_, "--byte-offset", "--raw", "лола"}, 0, *Utf8ToCp1251("33:311-20-45 ТОШМАТОВ ЛОЛА\n")},
      {{"--file", file_, "-b", "tab"}, 0, "57:CTL\u240ALINE\u241B[2J\u240D\u2421\tTAB\u2401\n"},
      {{"--file", file_, "-b", "--count", "45"}, 0, "3\n"},  // a count has no offsets
      {{"--file", seven_, "-b", "лола"}, 0, "23:311-20-45 ТОШМАТОВ ЛОЛА\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
}

TEST_F(FindTool, Errors) {
  const std::string usage = Find({"--help"}).out;
  ASSERT_TRUE(usage.starts_with("usage: velmorin-find ")) << usage;
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
    bool usage;  // err is the usage text
  } cases[] = {
      {{"--help"}, 0, usage, "", false},
      {{"--version"}, 0, "velmorin-find " VELMORIN_VERSION "\n", "", false},
      {{"--file", dir_ / "missing", "x"}, 2, "", "velmorin-find: " + (dir_ / "missing") + ": File not found\n", false},
      {{"--file", dir_.path(), "x"}, 2, "", "velmorin-find: " + dir_.path() + ": Is a directory, not a file\n", false},
      // A wrong command line: one line, not the usage, which would bury it.
      // Short options bundle, so a word that begins with '-' needs "--" before it.
      {{"--file", file_, "-45-"}, 2, "", "velmorin-find: unknown option '-4'; try --help\n", false},
      {{"-cx", "A"}, 2, "", "velmorin-find: unknown option '-x'; try --help\n", false},
      {{"-xc", "A"}, 2, "", "velmorin-find: unknown option '-x'; try --help\n", false},
      {{"-c=1", "A"}, 2, "", "velmorin-find: unknown option '-='; try --help\n", false},
      {{"--bogus=1", "A"}, 2, "", "velmorin-find: unknown option '--bogus'; try --help\n", false},
      {{"--counts", "A"}, 2, "", "velmorin-find: unknown option '--counts'; try --help\n", false},
      {{"--s", "A"}, 2, "", "velmorin-find: ambiguous option '--s' (--shift, --similar); try --help\n", false},
      {{"--cou=1", "A"}, 2, "", "velmorin-find: option '--count' takes no value; try --help\n", false},
      {{"A", "--fi"}, 2, "", "velmorin-find: option '--file' needs a path; try --help\n", false},
      {{"--fi=", "A"}, 2, "", "velmorin-find: option '--file' needs a path; try --help\n", false},
      {{"--file", "", "A"}, 2, "", "velmorin-find: option '--file' needs a path; try --help\n", false},
      {{"A", "--sh"}, 2, "", "velmorin-find: option '--shift' needs a shift; try --help\n", false},
      {{"--file", "-"}, 2, "", "velmorin-find: no WORD to look for; try --help\n", false},
      {{"A", "--file"}, 2, "", "velmorin-find: option '--file' needs a path; try --help\n", false},
      {{"--file=", "A"}, 2, "", "velmorin-find: option '--file' needs a path; try --help\n", false},
      {{"--count=yes", "A"}, 2, "", "velmorin-find: option '--count' takes no value; try --help\n", false},
      // clang-format off
      {{"--shift", "0x80", "A"}, 2, "",
       "velmorin-find: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '0x80'; try --help\n",
       false},
      // clang-format on
      {{"A", "--shift"}, 2, "", "velmorin-find: option '--shift' needs a shift; try --help\n", false},
      {{"--file", file_}, 2, "", "velmorin-find: no WORD to look for; try --help\n", false},
      {{"--count"}, 2, "", "velmorin-find: no WORD to look for; try --help\n", false},
      {{}, 2, "", "", true},  // run bare, it says how it is used
  };
  for (const auto& c : cases) {
    const std::string label = c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back();
    const ToolRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.out) << label;
    EXPECT_EQ(run.err, c.usage ? usage : c.err) << label;
  }
}

// The forms of a command line that getopt_long reads: bundles, cut names, "--name=VALUE",
// options after words, "--" and "-" as a word.
TEST_F(FindTool, OptionForms) {
  const std::string similar = "velmorin-find: no entry holds the words as typed; similar entries follow\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"-c", "--file", file_, "45"}, 0, "3\n", ""},
      {{"--file", file_, "45", "-c"}, 0, "3\n", ""},
      {{"--file", file_, "-sc", "norboev"}, 0, "1\n", similar},
      {{"-cs", "--file", file_, "norboev"}, 0, "1\n", similar},
      {{"-s", "-c", "--file", file_, "norboev"}, 0, "1\n", similar},
      {{"--sim", "--file", file_, "norboev"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n", similar},
      {{"--cou", "--file", file_, "45"}, 0, "3\n", ""},
      {{"--c", "--fi", file_, "45"}, 0, "3\n", ""},
      {{"--fi=" + file_, "--ra", "лола"}, 0, *Utf8ToCp1251("311-20-45 ТОШМАТОВ ЛОЛА\n"), ""},
      {{"--file", seven_, "--sh=7", "-c", "45"}, 0, "2\n", ""},
      {{"--file", seven_, "--sh", "0x07", "--count", "45"}, 0, "2\n", ""},
      {{"--file", file_, "-c", "--", "-45-"}, 0, "1\n", ""},
      {{"--file", file_, "--", "-45-", "-c"}, 1, "", ""},  // "-c" is a word after "--"
      {{"--file", file_, "-c", "-"}, 0, "3\n", ""},      // "-" alone is a word
      {{"--ver"}, 0, "velmorin-find " VELMORIN_VERSION "\n", ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = Find(c.args);
    std::string label;
    for (const std::string& arg : c.args) label += arg + " ";
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.out) << label;
    EXPECT_EQ(run.err, c.err) << label;
  }
}

// "--file -" searches the standard input: a file given with "<", which a similar search reads
// again, or a pipe, which it cannot.
TEST_F(FindTool, StandardInput) {
  using Kind = testing::StandardInputFrom::Kind;
  const std::string pipeSimilar =
      "velmorin-find: no entry holds the words as typed; similar entries need a file, not a pipe\n";
  const struct {
    Kind kind;
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {Kind::File, {"--file", "-", "лола"}, 0, "311-20-45 ТОШМАТОВ ЛОЛА\n", ""},
      {Kind::Pipe, {"--file", "-", "лола"}, 0, "311-20-45 ТОШМАТОВ ЛОЛА\n", ""},
      {Kind::Pipe, {"--file=-", "-c", "45"}, 0, "3\n", ""},
      {Kind::File, {"-s", "--file", "-", "norboev"}, 0, "245-17-83 НОРБОЕВ АЗИЗ\n",
       "velmorin-find: no entry holds the words as typed; similar entries follow\n"},
      {Kind::Pipe, {"-s", "--file", "-", "norboev"}, 1, "", pipeSimilar},
      // Offsets from the stream's start, as from the file's.
      {Kind::Pipe, {"-b", "--file", "-", "лола"}, 0, "33:311-20-45 ТОШМАТОВ ЛОЛА\n", ""},
      {Kind::File, {"-b", "-s", "--file", "-", "norboev"}, 0, "0:245-17-83 НОРБОЕВ АЗИЗ\n",
       "velmorin-find: no entry holds the words as typed; similar entries follow\n"},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.kind == Kind::File ? "file: " : "pipe: ") + c.args.back();
    const testing::StandardInputFrom in(c.kind, testing::ReadFile(file_), dir_ / "stdin");
    const ToolRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.out) << label;
    EXPECT_EQ(run.err, c.err) << label;
  }
  // Its failures name it (the shift given: one letter over and over tells none, and says so).
  const testing::StandardInputFrom in(Kind::File, std::string(MaxRecordSize + 1, 'X'), dir_ / "stdin");
  EXPECT_EQ(Find({"--file", "-", "--shift", "5", "x"}).err,
            "velmorin-find: standard input: Record at byte 0 is longer than 1048576 bytes: not a directory file\n");
}

// The reader of every tool's table, on a table with what the tools do not use yet: a short
// form that takes a value. Each take is logged, so the order and values show.
TEST(CommandLine, ShortFormsWithValues) {
  std::string log;
  const Option table[] = {
      {"--number", "-n", "a number", [&](const std::string& v) { log += "n=" + v + " "; }},
      {"--quiet", "-q", "", [&](const std::string&) { log += "q "; }},
      {"--name", "", "a name", [&](const std::string& v) { log += "name=" + v + " "; }},
  };
  const struct {
    std::vector<std::string> args;
    std::string log, rest, error;
  } cases[] = {
      {{"-n", "5", "w"}, "n=5 ", "w ", ""},
      {{"-n5", "w"}, "n=5 ", "w ", ""},
      {{"-qn5", "w", "-q"}, "q n=5 q ", "w ", ""},
      {{"-qn", "-5", "w"}, "q n=-5 ", "w ", ""},  // a value may begin with '-'
      {{"--num=5", "--nam", "x", "w"}, "n=5 name=x ", "w ", ""},
      {{"w", "--", "-q", "-"}, "", "w -q - ", ""},
      {{"w", "-n"}, "", "", "option '-n' needs a number"},
      {{"-qn"}, "q ", "", "option '-n' needs a number"},
      {{"-n", ""}, "", "", "option '-n' needs a number"},
      {{"--number", ""}, "", "", "option '--number' needs a number"},
      {{"--nu"}, "", "", "option '--number' needs a number"},
      {{"--n", "5"}, "", "", "ambiguous option '--n' (--number, --name)"},
      {{"-q=1"}, "q ", "", "unknown option '-='"},
      {{"--qu=1"}, "", "", "option '--quiet' takes no value"},
  };
  for (const auto& c : cases) {
    log.clear();
    std::string rest, error, label;
    for (const std::string& arg : c.args) label += arg + " ";
    try {
      for (const std::string& word : ParseOptions(c.args, table)) rest += word + " ";
    } catch (const UsageError& e) {
      error = e.what();
    }
    EXPECT_EQ(log, c.log) << label;
    EXPECT_EQ(rest, c.rest) << label;
    EXPECT_EQ(error, c.error) << label;
  }
}

TEST_F(FindTool, OutputThatCannotBeWritten) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--help"}, "velmorin-find: cannot write the output\n"},
      {{"--version"}, "velmorin-find: cannot write the output\n"},
      {{"--file", file_, "45"}, "velmorin-find: cannot write the results\n"},
      {{"--file", file_, "--count", "45"}, "velmorin-find: cannot write the results\n"},
  };
  for (const auto& c : cases) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunFind(c.args, full, err, false), 2) << c.args.back();
    std::fclose(full);
    EXPECT_EQ(testing::ReadStream(err), c.err) << c.args.back();
  }
}

// Runs in dir for its lifetime.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// An environment variable set for a test's lifetime, then as it was.
class WithEnv {
 public:
  WithEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    ::setenv(name, value.c_str(), 1);
  }
  ~WithEnv() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// Without --file: velmorin.tel in the working directory, else the file a setting names, else
// the installed one; nowhere, one line names every place and how to name the file.
TEST_F(FindTool, DirectoryFileWithoutFile) {
  const WithEnv home("XDG_CONFIG_HOME", dir_ / "config");
  const WithEnv system("XDG_CONFIG_DIRS", dir_ / "system");
  {
    const InFolder here(dir_.path());
    const ToolRun run = Find({"лола"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "311-20-45 ТОШМАТОВ ЛОЛА\n");
  }
  if (std::filesystem::exists(InstalledDirectoryFile())) GTEST_SKIP() << InstalledDirectoryFile() << " is installed";
  TempDir empty;
  const InFolder there(empty.path());
  const std::string user = dir_ / "config/velmorin-tel/velmorin-tel.conf";
  const std::string system_ = dir_ / "system/velmorin-tel/velmorin-tel.conf";
  std::filesystem::create_directories(dir_ / "system/velmorin-tel");
  // The system's setting, as an administrator writes it.
  testing::WriteFile(system_, "; the city's directory\n[Directory]\nFile = " + seven_ + "\n");
  ToolRun run = Find({"лола"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "311-20-45 ТОШМАТОВ ЛОЛА\n");
  // A setting naming a file that is not there says so, and which settings file it is in.
  testing::WriteFile(system_, "[Directory]\nFile=" + (dir_ / "gone.tel") + "\n");
  run = Find({"лола"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmorin-find: " + (dir_ / "gone.tel") + " (File= in " + system_ + "): File not found\n");
  std::filesystem::remove(system_);
  run = Find({"лола"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmorin-find: " + (empty / "velmorin.tel") + ", then " + user +
                         ": [Directory] File= (no such file), then " + system_ + ": [Directory] File= (no such file), then " +
                         InstalledDirectoryFile() +
                         ": File not found; put velmorin.tel in the working directory, or name the file with "
                         "File=PATH in [Directory] of one of those settings files, or give --file PATH\n");
}

// Running out of memory is one line and exit status 2, not an abort.
TEST_F(FindTool, OutOfMemory) {
  if (testing::AddressSanitized) {
    GTEST_SKIP() << "the address sanitizer reserves memory of its own";
  }
  std::FILE* err = std::tmpfile();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for small allocations, none for the search's buffers of a few MiB: the heap's free
    // memory goes back first, and no new mapping may grow the process by more than 256 KiB.
    ::malloc_trim(0);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256 << 10);
    const rlimit bound{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(99);
    std::FILE* out = std::fopen("/dev/null", "w");
    const int exitStatus = RunFind({"--file", file_, "45"}, out, err, false);
    std::fflush(err);
    ::_exit(exitStatus);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(testing::ReadStream(err), "velmorin-find: out of memory\n");
}

TEST(FindOnDemo, MatchesTheOracleAcrossBlocks) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  ASSERT_EQ(RunPack({"--demo", "20000", path}, stdout, stderr), 0);  // about 900 KB: many blocks
  const std::string file = testing::ReadFile(path);
  const std::vector<std::string> queries = {
      "НОРБОЕВ",       "норбоев азиз", "азиз норбоев", "ТИНЧЛИК",        "кўчаси 12-",  "45-",          "7",
      "ЗАР ЗОДА ЛОЛА", "ЖЎРАБЕКОВ",    "НЕТ ТАКОГО",   "  ойдин   нур ", "Улуғбек тол", "ДИЛШОД ДИЛШОД"};
  for (const std::string& query : queries) {
    std::string expected;
    for (const std::string& line : testing::OracleSearch(QueryFromUtf8(query), file)) {
      expected += Cp1251ToUtf8(line) + "\n";
    }
    std::vector<std::string> args = {"--file", path};
    for (std::size_t start = 0, blank; start <= query.size(); start = blank + 1) {
      blank = std::min(query.find(' ', start), query.size());
      args.push_back(query.substr(start, blank - start));
    }
    const ToolRun run = Find(args);
    EXPECT_EQ(run.out, expected) << query;
    EXPECT_EQ(run.status, expected.empty() ? 1 : 0) << query;
  }
}

// A file whose shift cannot be told (numbers alone, two records) is read with the default, and
// one line on stderr says so and how to give another; with the shift given, nothing is said.
TEST_F(FindTool, AShiftThatCannotBeToldIsSaidOnce) {
  const std::string numbers = dir_ / "numbers.tel";
  testing::WriteFile(numbers, StoredFile({"123-45-67", "234-45-78"}));
  const std::string said =
      "velmorin-find: the file's shift cannot be told; it is read with 0x05 (give another with --shift)\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--file", numbers, "45"}, 0, "123-45-67\n234-45-78\n", said},
      {{"--file", numbers, "--count", "99"}, 1, "0\n", said},
      {{"--file", numbers, "--shift", "5", "45"}, 0, "123-45-67\n234-45-78\n", ""},
      {{"--file", numbers, "--shift=0x05", "--count", "99"}, 1, "0\n", ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
  }
}

// Through a pipe whose first read brings 40 bytes (numbers alone, which cannot tell the
// shift), and the rest a moment later: the shift is told from the head, not from that read,
// so the pipe gives what the file gives.
TEST(FindThroughAPipe, GivesWhatTheFileGives) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::vector<std::string> entries(20, "12");
  for (std::string& e : testing::Demo(20000)) entries.push_back(std::move(e));
  const std::string file = testing::StoredWith(entries, 0x0C);
  testing::WriteFile(path, file);
  const ToolRun fromFile = Find({"--file", path, "--count", "45"});
  ASSERT_EQ(fromFile.status, 0);
  ASSERT_EQ(fromFile.err, "");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([&] {
    const auto put = [&](std::string_view bytes) {
      while (!bytes.empty()) {
        const ssize_t n = ::write(ends[1], bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
      }
    };
    put(std::string_view(file).substr(0, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    put(std::string_view(file).substr(40));
    ::close(ends[1]);
  });
  const ToolRun fromPipe = Find({"--file", "/dev/fd/" + std::to_string(ends[0]), "--count", "45"});
  writer.join();
  ::close(ends[0]);
  EXPECT_EQ(fromPipe.out, fromFile.out);
  EXPECT_EQ(fromPipe.status, 0);
  EXPECT_EQ(fromPipe.err, "");
}

}  // namespace
}  // namespace velmorin

namespace velmorin {
namespace {

// A file cut while velmorin-find reads it: the entries of what was read, exit 0, and one line
// on stderr that says where the reading ended. The tool is held by its own output: a pipe that
// nobody reads fills, and the tool waits in writing an entry of its first read (a MiB), before
// its next read of the file. The file is cut to a tenth of that meanwhile, then the pipe read.
TEST(FindOnACutFile, ListsWhatWasReadAndSaysWhereTheFileEnded) {
  TempDir dir;
  const std::string file = dir / "velmorin.tel";
  const std::string bytes = StoredFile(testing::Demo(60000));
  constexpr std::size_t FirstRead = 1 << 20;
  ASSERT_GT(bytes.size(), 2 * FirstRead);
  testing::WriteFile(file, bytes);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  std::FILE* err = std::tmpfile();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    std::FILE* out = ::fdopen(pipe[1], "w");
    const int status = out != nullptr ? RunFind({"--file", file, "4"}, out, err, false) : 99;
    std::fflush(err);
    ::_exit(status);
  }
  ::close(pipe[1]);
  const int capacity = ::fcntl(pipe[0], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  int held = 0;
  for (int i = 0; i < 10000 && held < capacity; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(::ioctl(pipe[0], FIONREAD, &held), 0);
  }
  ASSERT_EQ(held, capacity) << "the tool did not fill its output";
  ASSERT_EQ(::truncate(file.c_str(), FirstRead / 10), 0);
  std::string out;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing::ReadStream(err),
            "velmorin-find: the file became shorter while it was searched; entries after byte 1048576 were not read\n");
  const std::vector<std::string> read = testing::OracleSearch("4", std::string_view(bytes).substr(0, FirstRead));
  EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), read.size());
}

}  // namespace
}  // namespace velmorin

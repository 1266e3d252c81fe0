// velmorin-pack: lists, refusals, the output file, options, and the demo.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/text/codepage.h"
#include "directory/search.h"
#include "tests/support/support.h"
#include "tests/tools/standard_input.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::Cp;
using testing::FilesIn;
using testing::ReadFile;
using testing::StoredFile;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

// Runs the pack tool inside the test process and compares its exit status, its messages to the
// letter, the bytes of the output file and the names left in the folder with what is expected.
// Pack hands a command line to RunPack and returns the captured streams and status; the tests feed
// it tables of cases, and StoredFile builds the bytes a good run has to produce. Refusals are
// checked against an older output holding "old", so a run that touches it too early shows up. The
// two tests with an output stream that cannot be written call RunPack directly, since Pack has no
// way to pass a stream in.
ToolRun Pack(const std::vector<std::string>& args, WriteCall write = {}) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunPack(args, out, err, write); });
}

// A good list ends with status 0 and nothing on the error stream, and the whole output must match
// byte for byte. Blank lines give no entry, and blanks are cut only at the ends: "\t AB  2  \r" is
// stored as "AB  2" with both inner spaces.
TEST(Pack, ListOfEntries) {
  // Exactly at the bound, so it must still be accepted; RefusedLinesKeepTheOldOutput tries one
  // character more.
  const std::string longest(MaxRecordSize, 'X');
  const struct {
    const char* label;
    std::string input;
    bool cp1251;
    std::vector<std::string> entries;
  } cases[] = {
      // clang-format off
      {"lower case, CRLF, an empty line", "245-17-83 норбоев азиз\r\n\nТОШ ҚУЛОВ\n", false,
       {Cp("245-17-83 НОРБОЕВ АЗИЗ"), Cp("ТОШ КУЛОВ")}},
      {"Windows-1251", "abc\n\xE0\n", true, {"ABC", "\xC0"}},
      {"a byte-order mark", "\xEF\xBB\xBF" "ab 1\nab 2", false, {"AB 1", "AB 2"}},
      // clang-format on
      {"blank lines skipped", "AB 1\n   \n\t \r\n\nAB 2\n", false, {"AB 1", "AB 2"}},
      {"padded entries trimmed", "  AB 1\t\n\t AB  2  \r\n", false, {"AB 1", "AB  2"}},
      {"padded, Windows-1251", " \xE0 \n", true, {"\xC0"}},
      {"the longest entry", longest + "\n", false, {longest}},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so an output left by the case before cannot pass for this one's.
    TempDir dir;
    WriteFile(dir / "in.txt", c.input);
    const ToolRun run = c.cp1251 ? Pack({"--cp1251", dir / "in.txt", dir / "out.tel"})
                                 : Pack({dir / "in.txt", dir / "out.tel"});
    EXPECT_EQ(run.status, 0) << c.label;
    EXPECT_EQ(run.err, "") << c.label;
    EXPECT_EQ(ReadFile(dir / "out.tel"), StoredFile(c.entries)) << c.label;
  }
}

// One bad line refuses the whole list with status 2, even when good lines stand before and after
// it. The message gives the line and, where one character is to blame, the column.
TEST(Pack, RefusedLinesKeepTheOldOutput) {
  // err begins after the input's path, which is known only once the folder is made. Lines and
  // columns count from the file as typed: empty lines count, and so do leading blanks, so "  日本"
  // is refused at column 3. Columns are characters, not bytes: in "ЙЎЛ 日" seven bytes come first,
  // yet the column is 5. The zero-byte case passes its length, 9, because the string would
  // otherwise end at the zero.
  const struct {
    const char* label;
    std::string input;
    bool cp1251;
    std::string err;
  } cases[] = {
      {"outside the code page", "OK\n  日本\n", false,
       ":2: refused at column 3: U+65E5 (日), a character that Windows-1251 lacks\n"},
      {"an emoji", "AB 😀\n", false, ":1: refused at column 4: U+1F600 (😀), a character that Windows-1251 lacks\n"},
      {"column counts characters", "ЙЎЛ 日\n", false,
       ":1: refused at column 5: U+65E5 (日), a character that Windows-1251 lacks\n"},
      {"not UTF-8", "OK\nAB \xFF\n", false, ":2: refused at column 4: byte 0xFF is not UTF-8\n"},
      {"a cut sequence", "AB \xD0\n", false, ":1: refused at column 4: byte 0xD0 is not UTF-8\n"},
      {"an overlong sequence", "\xC0\x80\n", false, ":1: refused at column 1: byte 0xC0 is not UTF-8\n"},
      {"a surrogate", "A\xED\xA0\x80\n", false, ":1: refused at column 2: byte 0xED is not UTF-8\n"},
      // clang-format off
      {"a mark after line 1", "AB\n\xEF\xBB\xBF" "CD\n", false,
       ":2: refused at column 1: U+FEFF (\xEF\xBB\xBF), a character that Windows-1251 lacks\n"},
      // clang-format on
      {"the shift byte", "OK\nA\x05\n", false, ":2: refused at column 2: the byte 0x05, which cannot be stored\n"},
      {"a zero byte", std::string("OK\n\n A\0B\n", 9), true, ":3: refused at column 3: a 0x00 byte\n"},
      {"undefined byte", "\x98\n", true, ":1: refused at column 1: byte 0x98 is not a character of Windows-1251\n"},
      {"an entry over the bound", "AB 1\n" + std::string(MaxRecordSize + 1, 'X') + "\nAB 2\n", false,
       ":2: refused: an entry of 1048577 characters, longer than the 1048576 a directory file allows\n"},
      {"a byte-order mark only", "\xEF\xBB\xBF\n", false, ": the list holds no entry; nothing was written\n"},
      {"blank lines only", " \n\t\r\n\n", false, ": the list holds no entry; nothing was written\n"},
      {"an empty list", "", true, ": the list holds no entry; nothing was written\n"},
      {"2,000,000 characters", "AB 1\n" + std::string(2000000, 'X') + "\nAB 2\n", false,
       ":2: refused: an entry of 2000000 characters, longer than the 1048576 a directory file allows\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in.txt", c.input);
    // An output that exists beforehand shows whether a refused run truncated or replaced it;
    // several lists have a good first line, which must not reach it either.
    WriteFile(dir / "out.tel", "old");
    const ToolRun run = c.cp1251 ? Pack({"--cp1251", dir / "in.txt", dir / "out.tel"})
                                 : Pack({dir / "in.txt", dir / "out.tel"});
    EXPECT_EQ(run.status, 2) << c.label;
    EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "in.txt") + c.err) << c.label;
    EXPECT_EQ(ReadFile(dir / "out.tel"), "old") << c.label;
    // The exact listing also catches a temporary file left beside the output.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"in.txt", "out.tel"})) << c.label;
  }
}

// An OUTPUT that names the INPUT, however it is named, is refused with nothing touched.
TEST(Pack, OutputThatIsTheInput) {
  TempDir dir;
  const std::string list = "AB 1\nAB 2\n";
  WriteFile(dir / "l.txt", list);
  // The link's text is relative to the folder it lies in, not to the directory the test runs in.
  std::filesystem::create_symlink("l.txt", dir / "link.txt");
  // A hard link is a second name for the same file, with no link to follow, so comparing resolved
  // paths would not reveal it; the files themselves have to be compared.
  std::filesystem::create_hard_link(dir / "l.txt", dir / "hard.txt");
  const std::string names[] = {dir / "l.txt", dir / "link.txt", dir / "hard.txt", dir / "./sub/../l.txt"};
  // The last name goes through sub and back by "..", which resolves only if sub exists, so the
  // folder has to be made before the loop.
  std::filesystem::create_directory(dir / "sub");
  for (const std::string& output : names) {
    const ToolRun run = Pack({dir / "l.txt", output});
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_EQ(run.err, "velmorin-pack: " + output + ": the output is the input file; nothing was written\n");
    EXPECT_EQ(ReadFile(dir / "l.txt"), list) << output;
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"hard.txt", "l.txt", "link.txt", "sub"})) << output;
  }
  // Putting a new file in place of the name would have turned the link into a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
}

// Each case sets up an old file, a link or neither, packs one entry, then checks four things: the
// content, the mode, that a link is still the same link, and that no other name has appeared.
TEST(Pack, OutputFile) {
  const std::string made = StoredFile({"AB"});
  // Mode 0644 for a new file is 0666 less the umask 022 set below; an existing file keeps the mode
  // it had. In "a link to a link" the path goes link.tel, link2.tel, real2.tel, so real2.tel is
  // the file that changes. A name of 255 characters is as long as Linux file systems commonly
  // allow, so a temporary named by adding a suffix to it could not be created.
  const struct {
    const char* label;
    std::string output;   // as named on the command line
    std::string link;     // a symbolic link at output, to this; empty for none
    mode_t oldMode;       // of the existing file changed; 0 for none
    std::string changed;  // the file that gets the new content
    mode_t mode;          // its mode afterwards
  } cases[] = {
      {"a new file", "out.tel", "", 0, "out.tel", 0644},
      {"a private file stays private", "out.tel", "", 0600, "out.tel", 0600},
      {"a group-writable file keeps its mode", "out.tel", "", 0664, "out.tel", 0664},
      {"a link: its target changes", "link.tel", "real.tel", 0640, "real.tel", 0640},
      {"a link into a folder", "link.tel", "sub/real.tel", 0644, "sub/real.tel", 0644},
      {"a link to a link", "link.tel", "link2.tel", 0600, "real2.tel", 0600},
      {"a dangling link: its target is made", "link.tel", "sub/new.tel", 0, "sub/new.tel", 0644},
      {"a name of 255 characters", std::string(255, 'n'), "", 0, std::string(255, 'n'), 0644},
      {"a name of 249 characters", std::string(249, 'n'), "", 0600, std::string(249, 'n'), 0600},
  };
  // The umask belongs to the whole process, and the expected modes of new files depend on it. It
  // is fixed for the loop and put back afterwards for the tests that follow.
  const mode_t mask = ::umask(022);
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    // Made in every case though only one goes through it, so it belongs in every expected listing;
    // elsewhere it dangles, as real2.tel is absent.
    std::filesystem::create_symlink("real2.tel", dir / "link2.tel");
    WriteFile(dir / "in.txt", "ab\n");
    if (!c.link.empty()) std::filesystem::create_symlink(c.link, dir / c.output);
    if (c.oldMode != 0) {
      WriteFile(dir / c.changed, "old");
      // chmod is not subject to the umask, so a mode such as 0664 can be set although 022 would
      // remove the group's write bit at creation.
      ASSERT_EQ(::chmod((dir / c.changed).c_str(), c.oldMode), 0);
    }
    const ToolRun run = Pack({dir / "in.txt", dir / c.output});
    EXPECT_EQ(run.status, 0) << c.label << ": " << run.err;
    EXPECT_EQ(ReadFile(dir / c.changed), made) << c.label;
    struct stat info {};
    ASSERT_EQ(::stat((dir / c.changed).c_str(), &info), 0) << c.label;
    // The mask drops the file type but keeps the set-id and sticky bits, so one of those appearing
    // would fail the test too.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.label;
    if (!c.link.empty()) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir / c.output)) << c.label;
      // The link must hold its original text, not merely lead to the same file: a relative link
      // rewritten as an absolute one would fail here.
      EXPECT_EQ(std::filesystem::read_symlink(dir / c.output), c.link) << c.label;
    }
    // Nothing else: no temporary is left beside either file.
    std::vector<std::string> top = {"in.txt", "link2.tel", "sub", c.output}, sub;
    // The changed file is listed where it lies: "sub/real.tel" loses its first four characters and
    // is expected in sub as "real.tel". With no link it is the output itself, already in top, and
    // adding it again would expect it twice.
    if (c.changed.starts_with("sub/")) {
      sub.push_back(c.changed.substr(4));
    } else if (c.changed != c.output) {
      top.push_back(c.changed);
    }
    // The names were gathered in no order, while the comparison with FilesIn depends on order.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(FilesIn(dir.path()), top) << c.label;
    EXPECT_EQ(FilesIn(dir / "sub"), sub) << c.label;
  }
  ::umask(mask);
}

TEST(Pack, Options) {
  TempDir dir;
  WriteFile(dir / "in.txt", "ab\n");
  const std::string out = dir / "out.tel";
  // The expected usage is taken from the tool itself, so its wording can change without touching
  // this test; only its beginning is fixed. The same text is then expected on the error stream,
  // with status 2, when no argument is given.
  const std::string usage = Pack({"--help"}).out;
  ASSERT_TRUE(usage.starts_with("usage: velmorin-pack ")) << usage;
  // A cut name is accepted only while it fits one option: "--c" fits both --cp1251 and --check and
  // is ambiguous, while "--ch=1" is understood as --check and refused for its value. A count may
  // look like an option: "-1" after --demo is taken as its value and refused as a count.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // err: one line and a pointer to --help; run bare, the usage
  } cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"--version"}, 0, "velmorin-pack " VELMORIN_VERSION "\n", ""},
      {{"-h"}, 2, "", "velmorin-pack: unknown option '-h'; try --help\n"},
      {{"-c", dir / "in.txt", out}, 2, "", "velmorin-pack: unknown option '-c'; try --help\n"},
      {{"--c", dir / "in.txt", out}, 2, "", "velmorin-pack: ambiguous option '--c' (--cp1251, --check); try --help\n"},
      {{"--ch=1", out}, 2, "", "velmorin-pack: option '--check' takes no value; try --help\n"},
      {{"--cp1251x", dir / "in.txt", out}, 2, "", "velmorin-pack: unknown option '--cp1251x'; try --help\n"},
      {{out, "--de"}, 2, "", "velmorin-pack: option '--demo' needs a count of entries; try --help\n"},
      {{"--bogus", dir / "in.txt", out}, 2, "", "velmorin-pack: unknown option '--bogus'; try --help\n"},
      {{"--bogus=1"}, 2, "", "velmorin-pack: unknown option '--bogus'; try --help\n"},
      {{"--cp1251=yes", dir / "in.txt", out}, 2, "", "velmorin-pack: option '--cp1251' takes no value; try --help\n"},
      {{out, "--demo"}, 2, "", "velmorin-pack: option '--demo' needs a count of entries; try --help\n"},
      {{"--demo=", out}, 2, "", "velmorin-pack: option '--demo' needs a count of entries; try --help\n"},
      {{"--demo", "many", out}, 2, "", "velmorin-pack: --demo wants a count of entries, not 'many'; try --help\n"},
      {{"--demo", "-1", out}, 2, "", "velmorin-pack: --demo wants a count of entries, not '-1'; try --help\n"},
      {{"--demo", "0", out}, 2, "", "velmorin-pack: --demo wants at least 1 entry, not '0'; try --help\n"},
      {{"--demo", "3"}, 2, "", "velmorin-pack: --demo N wants OUTPUT, not 0 file name(s); try --help\n"},
      // clang-format off
      {{"--demo", "3", "--cp1251", out}, 2, "",
       "velmorin-pack: --demo writes made-up entries; --cp1251 is for a list; try --help\n"},
      {{dir / "in.txt"}, 2, "", "velmorin-pack: wants INPUT and OUTPUT, not 1 file name(s); try --help\n"},
      {{dir / "in.txt", out, out}, 2, "", "velmorin-pack: wants INPUT and OUTPUT, not 3 file name(s); try --help\n"},
      {{"--shift", "0", dir / "in.txt", out}, 2, "",
       "velmorin-pack: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '0'; try --help\n"},
      {{"--shift", "32", dir / "in.txt", out}, 2, "",
       "velmorin-pack: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '32'; try --help\n"},
      {{"--shift", "0x", dir / "in.txt", out}, 2, "",
       "velmorin-pack: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '0x'; try --help\n"},
      {{"--shift", "7x", dir / "in.txt", out}, 2, "",
       "velmorin-pack: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '7x'; try --help\n"},
      {{"--check", dir / "in.txt", out}, 2, "",
       "velmorin-pack: --check FILE takes no other file or option but --shift; try --help\n"},
      {{"--check", dir / "in.txt", "--demo", "3"}, 2, "",
       "velmorin-pack: --check FILE takes no other file or option but --shift; try --help\n"},
      // clang-format on
      {{}, 2, "", usage},  // run bare, it says how it is used
  };
  for (const auto& c : cases) {
    // The bare run has no first argument to use as a label.
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    const ToolRun run = Pack(c.args);
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.out) << label;
    EXPECT_EQ(run.err, c.err) << label;
    // All cases share one folder, so the output must be missing after each of them. The run that
    // does create it therefore has to come after this loop.
    EXPECT_FALSE(std::filesystem::exists(out)) << label;
  }
  // Options and file names in any order.
  EXPECT_EQ(Pack({out, "--demo=3"}).status, 0);
  const std::string demo = ReadFile(out);
  // The stored file has one zero byte for each entry, so counting zeros counts entries.
  EXPECT_EQ(std::count(demo.begin(), demo.end(), '\0'), 3);
}

// --shift K stores with K (each byte lowered by K), refuses entries that hold K, and a
// search finds the file's shift by itself; --check reports on what was written.
TEST(Pack, AnotherShift) {
  TempDir dir;
  WriteFile(dir / "in.txt", "245-17-83 НОРБОЕВ АЗИЗ\n");
  // Decimal and hexadecimal with either case of the x are three spellings of one shift and must
  // give the same file.
  for (const std::string k : {"7", "0x7", "0X07"}) {
    ASSERT_EQ(Pack({"--shift", k, dir / "in.txt", dir / "out.tel"}).status, 0) << k;
    // With shift 7 the digit '2', 0x32, is stored as 0x2B. A byte 0x07 would become 0x00, the byte
    // that occurs once for each entry, which is why the list written next is refused.
    EXPECT_EQ(ReadFile(dir / "out.tel"), testing::StoredFile({*Utf8ToCp1251("245-17-83 НОРБОЕВ АЗИЗ")}, 7)) << k;
  }
  // clang-format off
  WriteFile(dir / "in.txt", "AB\x07" "C\n");
  // clang-format on
  EXPECT_EQ(Pack({"--shift", "7", dir / "in.txt", dir / "out.tel"}).err,
            "velmorin-pack: " + (dir / "in.txt") + ":1: refused at column 3: the byte 0x07, which cannot be stored\n");
  EXPECT_EQ(Pack({"--shift", "7", dir / "in.txt", dir / "other.tel"}).status, 2);
  EXPECT_EQ(Pack({"--shift", "7", "--demo", "3000", dir / "demo.tel"}).status, 0);
  // No shift is passed to the search, so it has to work out 7 from the file before it can find the
  // entry.
  for (const std::string& e : testing::Demo(3)) EXPECT_EQ(testing::Collect(e, dir / "demo.tel").front(), e);
  const ToolRun check = Pack({"--check", dir / "demo.tel"});
  EXPECT_EQ(check.status, 0) << check.err;
  // The report says "found" when the shift was worked out from the file and "forced" when --shift
  // gave it; the orders below expect the second word for the same value.
  EXPECT_NE(check.out.find("\nshift: 0x07, found ("), std::string::npos) << check.out;
  // Forcing 5 on a file stored with 7 must fail, not fall back to the shift that fits.
  EXPECT_EQ(Pack({"--check", dir / "demo.tel", "--shift", "5"}).status, 2);
  // --check, --shift and FILE in any order.
  const std::string file = dir / "demo.tel";
  const std::vector<std::string> orders[] = {{"--check", file, "--shift", "7"},
                                             {"--check", "--shift", "7", file},
                                             {"--shift=7", "--check", file},
                                             {file, "--shift", "0x07", "--check"}};
  for (const auto& args : orders) {
    const ToolRun run = Pack(args);
    EXPECT_EQ(run.status, 0) << args[0] << " " << args[1] << ": " << run.err;
    EXPECT_NE(run.out.find("\nshift: 0x07, forced ("), std::string::npos) << run.out;
  }
  EXPECT_EQ(Pack({"--check"}).err, "velmorin-pack: --check wants FILE, not 0 file name(s); try --help\n");
}

// The forms of a command line that getopt_long reads: cut names, "--name=VALUE", options
// after the files, "--" before a file that begins with '-'.
TEST(Pack, OptionForms) {
  TempDir dir;
  WriteFile(dir / "in.txt", "ab\n");
  WriteFile(dir / "-in.txt", "cd\n");
  WriteFile(dir / "cp.txt", "\xE0\n");
  const std::string out = dir / "out.tel";
  // The cut names here are just long enough to fit one option each. Values are given both after
  // "=" and as the next argument, and options both before and after the files.
  const struct {
    std::vector<std::string> args;
    std::string written;
  } cases[] = {
      {{"--de=3", out}, StoredFile(testing::Demo(3))},
      {{out, "--de", "2"}, StoredFile(testing::Demo(2))},
      {{"--sh=7", dir / "in.txt", out}, StoredFile({"AB"}, 7)},
      {{dir / "in.txt", out, "--sh", "0x07"}, StoredFile({"AB"}, 7)},
      {{"--cp", dir / "cp.txt", out}, StoredFile({"\xC0"})},
      {{"--", dir / "-in.txt", out}, StoredFile({"CD"})},
  };
  for (const auto& c : cases) {
    // The cases share one output, and the two --sh cases expect identical bytes; without the
    // removal the second would pass even if its run wrote nothing.
    std::filesystem::remove(out);
    const ToolRun run = Pack(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(ReadFile(out), c.written) << c.args[0];
  }
  // Depends on the last case above, which stored its entry without --shift, leaving a file that
  // reads correctly with 5 forced.
  const ToolRun check = Pack({"--ch", out, "--sh=5"});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("\nshift: 0x05, forced ("), std::string::npos) << check.out;
}

// "-" as INPUT is the standard input, a pipe or a file given with "<"; messages name it.
TEST(Pack, StandardInput) {
  using Kind = testing::StandardInputFrom::Kind;
  // "OUT" stands in the arguments because the real path is not known until each case has made its
  // folder.
  const struct {
    Kind kind;
    std::vector<std::string> args;  // "OUT" for the output
    std::string input;
    int status;
    std::string written, err;  // written: empty when the old output stays
  } cases[] = {
      {Kind::Pipe, {"-", "OUT"}, "ab\ncd\n", 0, StoredFile({"AB", "CD"}), ""},
      {Kind::File, {"-", "OUT"}, "ab\n", 0, StoredFile({"AB"}), ""},
      {Kind::Pipe, {"--cp1251", "-", "OUT"}, "\xE0\n", 0, StoredFile({"\xC0"}), ""},
      {Kind::Pipe, {"-", "OUT"}, "OK\n日\n", 2, "",
       "velmorin-pack: standard input:2: refused at column 1: U+65E5 (日), a character that Windows-1251 lacks\n"},
      {Kind::Pipe, {"-", "OUT"}, "", 2, "", "velmorin-pack: standard input: the list holds no entry; nothing was written\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string out = dir / "out.tel";
    WriteFile(out, "old");
    std::vector<std::string> args = c.args;
    std::replace(args.begin(), args.end(), std::string("OUT"), out);
    // Has to live until Pack has run, as it supplies the standard input. Being declared after dir,
    // it is destroyed before the folder is.
    const testing::StandardInputFrom in(c.kind, c.input, dir / "stdin");
    const ToolRun run = Pack(args);
    EXPECT_EQ(run.status, c.status) << c.input;
    EXPECT_EQ(run.err, c.err) << c.input;
    // An empty written means a refusal, after which the earlier "old" must still be there.
    EXPECT_EQ(ReadFile(out), c.written.empty() ? "old" : c.written) << c.input;
  }
  // Standard input that is the output file itself: refused, as when it is named.
  TempDir dir;
  const std::string list = "AB 1\n";
  // The list lies in l.txt but reaches the tool only as an open descriptor. With "-" there is no
  // input name to compare with the output's, so the match has to be found from the files
  // themselves.
  const testing::StandardInputFrom in(Kind::File, list, dir / "l.txt");
  const ToolRun run = Pack({"-", dir / "l.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "l.txt") + ": the output is the input file; nothing was written\n");
  EXPECT_EQ(ReadFile(dir / "l.txt"), list);
}

// What the tools print of file names, typed arguments and refused characters: a control
// character, a C1 control and a byte that is not UTF-8 as escapes, so nothing reaches the
// terminal as a command; letters of any script as they are.
TEST(Messages, ControlCharactersAreEscaped) {
  TempDir dir;
  // The expected messages contain this path unchanged, so it must hold nothing that would be
  // escaped, such as a backslash.
  const std::string d = dir.path();
  // On a terminal the first sequence clears the screen and the second, ended by the bell
  // character, sets the window title. In a message they must appear as the visible text \e[2J and
  // \e]0;PWN\a.
  const std::string screen = "nofile\x1B[2J\x1B]0;PWN\a";
  WriteFile(dir / "in\tlist\n.txt", "A\xC2\x9B\n");  // U+009B, the C1 control sequence introducer
  WriteFile(dir / "nel.txt", "AB\xC2\x85\n");          // U+0085, next line
  WriteFile(dir / "esc.txt", "\x1B\n");
  // The name holds a lone 0x9B, which is not UTF-8, a delete character and a backslash. The
  // backslash is expected doubled, so a real one cannot be mistaken for the start of an escape.
  WriteFile(dir / "empty\x9B\x7F\\.tel", "");
  WriteFile(dir / "ok.txt", "ab\n");
  const auto find = [](const std::vector<std::string>& args) {
    return testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunFind(args, out, err, false); }).err;
  };
  const auto pack = [](const std::vector<std::string>& args) { return Pack(args).err; };
  // The tools run while this table is being built, so every file they read has to be written above
  // it; the loop afterwards only compares. The last case has both kinds side by side: the bytes D0
  // 99 are the letter Й and stay, while C2 9B is a control and becomes \x9b.
  const struct {
    std::string err, expected;
  } cases[] = {
      {pack({screen, d + "/x.tel"}), "velmorin-pack: nofile\\e[2J\\e]0;PWN\\a: File not found\n"},
      {pack({d + "/in\tlist\n.txt", d + "/x.tel"}),
       "velmorin-pack: " + d + "/in\\tlist\\n.txt:1: refused at column 2: U+009B (\\x9b), a character that Windows-1251 lacks\n"},
      {pack({d + "/nel.txt", d + "/x.tel"}),
       "velmorin-pack: " + d + "/nel.txt:1: refused at column 3: U+0085 (\\x85), a character that Windows-1251 lacks\n"},
      {pack({d + "/ok.txt", d + "/no\x1B\r/x.tel"}),
       "velmorin-pack: " + d + "/no\\e\\r/x.tel: the folder " + d + "/no\\e\\r does not exist\n"},
      {pack({"--check", d + "/empty\x9B\x7F\\.tel"}),
       "velmorin-pack: " + d + "/empty\\x9b\\x7f\\\\.tel: not a directory file: the file is empty\n"},
      {pack({"--shift", "\x1B", d + "/ok.txt", d + "/x.tel"}),
       "velmorin-pack: --shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '\\e'; try --help\n"},
      {pack({"--demo", "1\n2", d + "/x.tel"}), "velmorin-pack: --demo wants a count of entries, not '1\\n2'; try --help\n"},
      {pack({"--\x1B[2J"}), "velmorin-pack: unknown option '--\\e[2J'; try --help\n"},
      {find({"--file", screen, "x"}), "velmorin-find: nofile\\e[2J\\e]0;PWN\\a: File not found\n"},
      {find({"--file", d + "/\x01\x1F\v\f\b.tel", "x"}),
       "velmorin-find: " + d + "/\\x01\\x1f\\v\\f\\b.tel: File not found\n"},
      {find({"-\x9B", "x"}), "velmorin-find: unknown option '-\\x9b'; try --help\n"},
      {find({"--\xD0\x99\xC2\x9B", "x"}), "velmorin-find: unknown option '--Й\\x9b'; try --help\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.err, c.expected);
  // A control inside a list is no refusal: it is stored, and shown as its picture in the search.
  EXPECT_EQ(Pack({d + "/esc.txt", d + "/x.tel"}).status, 0);
}

TEST(Pack, HelpThatCannotBeWritten) {
  // Every write to /dev/full fails for lack of space. Because stdio buffers, a short text may seem
  // printed until the stream is flushed, so the tool can report the failure only if it flushes and
  // checks before returning.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunPack({"--help"}, full, err), 2);
  std::fclose(full);
  EXPECT_EQ(testing::ReadStream(err), "velmorin-pack: cannot write the output\n");
}

TEST(Pack, CheckThatCannotBeWritten) {
  TempDir dir;
  // A well-formed file, so the check itself has nothing to complain of and status 2 can come only
  // from the report that could not be written.
  WriteFile(dir / "f.tel", StoredFile(testing::Demo(300)));
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunPack({"--check", dir / "f.tel"}, full, err), 2);
  std::fclose(full);
  EXPECT_EQ(testing::ReadStream(err), "velmorin-pack: cannot write the output\n");
}

// Two runs with the same count must give identical files, with no randomness or time in them.
// Other tests rely on this when they compare a written demo with the entries from testing::Demo.
TEST(Pack, DemoIsDeterministicAndSearchable) {
  TempDir dir;
  EXPECT_EQ(Pack({"--demo", "2000", dir / "a.tel"}).status, 0);
  EXPECT_EQ(Pack({"--demo", "2000", dir / "b.tel"}).status, 0);
  const std::string a = ReadFile(dir / "a.tel");
  EXPECT_EQ(a, ReadFile(dir / "b.tel"));
  EXPECT_EQ(std::count(a.begin(), a.end(), '\0'), 2000);
  // The three entries are looked up among 2000, so the demo has to begin with the same entries
  // whatever count is asked for.
  for (const std::string& e : testing::Demo(3)) {
    // Packing a list stores upper case, so demo entries must be in that form already to look like
    // packed ones.
    EXPECT_EQ(UpperCase(e), e);
    EXPECT_EQ(testing::Collect(e, dir / "a.tel").front(), e);  // every demo entry finds itself
  }
}

}  // namespace
}  // namespace velmorin

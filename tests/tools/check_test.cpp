// velmorin-pack --check: the report on a good file, and the reason a broken one is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "directory/search.h"
#include "tests/support/support.h"
#include "tools/check.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::Demo;
using testing::StoredWith;
using testing::TempDir;
using testing::WriteFile;

// Without a forced shift the tool has to tell the shift from the bytes of the file; with one it
// reads the file by that shift or refuses it.
testing::ToolRun Check(const std::string& path, std::optional<unsigned char> forced = std::nullopt) {
  return testing::RunTool([&](std::FILE* out, std::FILE* err) { return CheckDirectoryFile(path, out, err, forced); });
}

// 300 demo entries with two empty records, a longest one, a tab and the undefined byte 0x98.
std::vector<std::string> Mixed() {
  // Indexes here count from 0 and the report counts records from 1, so entries[9] is reported as
  // record 10.
  std::vector<std::string> entries = Demo(300);
  entries[3] = entries[4] = "";
  entries[9] = std::string(80, '\xC6');
  // Overwriting a byte keeps each length as it was. These six and entries[30] make the 7 records
  // reported: 21, 31, 41, 61 and 81 are listed, while 101 and 121 fall under the "...".
  for (std::size_t i : {20, 40, 60, 80, 100, 120}) entries[i][2] = '\t';
  entries[30].back() = '\x98';
  return entries;
}

TEST(Check, GoodFileReport) {
  TempDir dir;
  WriteFile(dir / "velmorin.tel", StoredWith(Mixed()));
  const testing::ToolRun run = Check(dir / "velmorin.tel");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "records: 300\n"
            "shift: 0x05, found (99.9 % text; next best 0x07: 94.8 %)\n"
            "longest record: 80 bytes, record 10\n"
            "empty records: 2\n"
            "bytes after the last separator: 0\n"
            "records holding a control character or 0x98: 7 (records 21, 31, 41, 61, 81, ...)\n");

  // The same file forced to its own shift; and a plain one, with no record left over.
  EXPECT_NE(Check(dir / "velmorin.tel", 0x05).out.find("\nshift: 0x05, forced (99.9 % text)\n"), std::string::npos);
  WriteFile(dir / "plain.tel", StoredWith(Demo(3), 0x1F));
  EXPECT_EQ(Check(dir / "plain.tel").out,
            "records: 3\n"
            "shift: 0x1F, found (100.0 % text; next best 0x1E: 80.4 %)\n"
            "longest record: 47 bytes, record 1\n"
            "empty records: 0\n"
            "bytes after the last separator: 0\n"
            "records holding a control character or 0x98: 0\n");
}

TEST(Check, CountsHoldAcrossReadsForEveryShift) {
  TempDir dir;
  std::vector<std::string> entries = Demo(40000);       // about 2 MiB: three reads
  entries[25000] = std::string(MaxRecordSize, '\xC0');  // exactly the bound is still a record
  // Appended to index 30000, so record 30001 must be the one record reported as holding a control
  // character, whatever the shift.
  entries[30000] += '\x1B';
  const std::size_t count = entries.size();
  // The lowest shift, the default one and 0x7F, which lies apart from the range 1 to 31.
  for (unsigned char k : {0x01, 0x05, 0x7F}) {
    WriteFile(dir / "big.tel", StoredWith(entries, k));
    const testing::ToolRun run = Check(dir / "big.tel");
    EXPECT_EQ(run.status, 0) << run.err;
    // The count is the first line of the report, so it is cut out and compared whole; the lines
    // further down are searched for with a line break on both sides.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "records: " + std::to_string(count));
    EXPECT_NE(run.out.find("\nlongest record: 1048576 bytes, record 25001\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nrecords holding a control character or 0x98: 1 (records 30001)\n"), std::string::npos);
  }
}

TEST(Check, BrokenFilesAndTheirReasons) {
  TempDir dir;
  const std::string good = StoredWith(Demo(1000));
  std::string run = StoredWith(Demo(25000));  // entries that lost their separators: over 1 MiB
  std::erase(run, '\0');
  std::mt19937 random(11);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const struct {
    const char* label;
    std::string bytes;
    std::optional<unsigned char> forced;
    int status;
    std::string line;  // the reason on err, or for a readable file the line of out that tells
  } cases[] = {
      // clang-format off
      {"cut in the middle of a record", good.substr(0, good.size() / 2 + 7), {}, 0,
       "bytes after the last separator: 14 (in no record: the file may be cut short)"},
      {"a stray tail without separator", good + std::string(500, '\xBB'), {}, 0,
       "bytes after the last separator: 500 (in no record: the file may be cut short)"},
      {"a record over the bound", good + run + '\0', {}, 2,
       "not a directory file: record 1001 is longer than 1048576 bytes"},
      {"a first record as long as the bound", run.substr(0, MaxRecordSize) + '\0' + good, {}, 0,
       "longest record: 1048576 bytes, record 1"},
      {"an endless tail", good + run, {}, 2,
       "not a directory file: record 1001 is longer than 1048576 bytes"},
      {"no separator in the first MiB", std::string(MaxRecordSize + 10, '\xBB') + '\0', {}, 2,
       "not a directory file: no separator (0x00) in the first MiB"},
      {"empty", "", {}, 2, "not a directory file: the file is empty"},
      {"random bytes", noise, {}, 2, "not a directory file: no shift decodes it to text (best 0x10: 36.7 %)"},
      // The search reads it with the default and finds nothing: accepted, with the reason.
      {"separators only", std::string(10, '\0'), {}, 0,
       "shift: 0x05, the default: cannot be told (the records hold no byte)"},
      {"one short entry", StoredWith({"\xD2\xCE\xD8"}), {}, 0,
       "shift: 0x05, the default: cannot be told (too little to tell by: 3 bytes; 0x05, 0x08, 0x04, 0x0C, 0x02, "
       "0x0A, 0x01, 0x03 and 5 more read alike); give another with --shift"},
      // The search reads it with the default and says so; so does the report, and accepts it.
      {"one short entry of another shift", StoredWith({"\xD2\xCE\xD8"}, 0x1F), {}, 0,
       "shift: 0x05, the default: cannot be told (too little to tell by: 3 bytes; 0x15, 0x19, 0x11, 0x1F, 0x16, "
       "0x1A, 0x7F, 0x12 and 10 more read alike); give the right one with --shift"},
      {"a wrong shift forced", good, 0x07, 2,
       "not a directory file: written with shift 0x05 (100.0 % text), not 0x07 (94.9 %)"},
      {"a shift forced that decodes nothing", StoredWith({"\xD2\xCE\xD8"}), 0x1F, 2,
       "not a directory file: shift 0x1F decodes only 0.0 % of it to text"},
      {"the shift of a short entry forced", StoredWith({"\xD2\xCE\xD8"}), 0x05, 0,
       "shift: 0x05, forced (100.0 % text)"},
      // clang-format on
  };
  for (const auto& c : cases) {
    WriteFile(dir / "f.tel", c.bytes);
    const testing::ToolRun run = Check(dir / "f.tel", c.forced);
    EXPECT_EQ(run.status, c.status) << c.label;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "") << c.label;
      EXPECT_NE(run.out.find("\n" + c.line + "\n"), std::string::npos) << c.label << ":\n" << run.out;
    } else {
      EXPECT_EQ(run.out, "") << c.label;
      EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "f.tel") + ": " + c.line + "\n") << c.label;
    }
  }
}

// The files the issue named, as velmorin-pack writes them: each accepted, with the shift
// the search reads it with. Before, the Latin list was "found" as 0x7F with less text than
// 0x05, and the files of long records were refused with an empty sample.
TEST(Check, FilesThePackerWritesAreAccepted) {
  TempDir dir;
  std::string letters;
  for (std::size_t i = 0; i < 262200; ++i) letters += "TURSUNOV ALIYEV"[i % 15];
  const struct {
    const char* label;
    std::string text;
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {"Latin and Cyrillic names",
       "SHAYXONTOHUR QO'QON\nTURSUNOV\nИВАНОВ\n",
       {},
       // Three short records: a reading a byte short of 0x05's may be right (an odd sign in a
       // record), so it is not told, and read with 0x05, as the default.
       "shift: 0x05, the default: cannot be told (0x05, 0x06 and 0x07 read alike); give another with --shift"},
      {"one line of 262,200 letters", letters + "\n", {}, "shift: 0x05, found"},
      {"one entry with --shift 3", "ЛОЛА\n", {"--shift", "3"}, "shift: 0x05, the default: cannot be told ("},
  };
  for (const auto& c : cases) {
    WriteFile(dir / "list.txt", c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {dir / "list.txt", dir / "out.tel"});
    const testing::ToolRun pack =
        testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunPack(args, out, err); });
    ASSERT_EQ(pack.status, 0) << c.label << ": " << pack.err;
    const testing::ToolRun run = Check(dir / "out.tel");
    EXPECT_EQ(run.status, 0) << c.label << ": " << run.err;
    EXPECT_NE(run.out.find("\n" + c.line), std::string::npos) << c.label << ":\n" << run.out;
  }
}

TEST(Check, FileErrorsCarryTheirMessage) {
  TempDir dir;
  EXPECT_EQ(Check(dir / "missing.tel").err, "velmorin-pack: " + (dir / "missing.tel") + ": File not found\n");
  EXPECT_EQ(Check(dir.path()).err, "velmorin-pack: " + dir.path() + ": Is a directory, not a file\n");
  // A path that can't be read as a file ends with the same status as a file with broken contents.
  EXPECT_EQ(Check(dir.path()).status, 2);
}

}  // namespace
}  // namespace velmorin

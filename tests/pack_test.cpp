// velmorin-pack: lists, refusals, the demo, and a failed write that leaves nothing behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "directory/codepage.h"
#include "tests/support.h"
#include "tools/demo.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::StoredFile;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The exit status beside everything the tool wrote to its error stream, so a test can compare the
// message exactly.
struct ToolRun {
  int status;
  std::string err;
};

// Runs the tool in-process with an anonymous temporary file as its error stream, then rewinds that
// file and reads it back. An empty write leaves the choice of write call to RunPack.
ToolRun Pack(std::vector<std::string> args, WriteCall write = {}) {
  std::FILE* err = std::tmpfile();
  const int status = RunPack(args, err, std::move(write));
  std::rewind(err);
  std::string text;
  for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
  std::fclose(err);
  return {status, text};
}

// Counts the directory's direct entries, so a temporary file left behind shows up as one too many.
std::size_t FilesIn(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(Pack, ListOfEntries) {
  TempDir dir;
  WriteFile(dir / "in.txt", "245-17-83 норбоев азиз\r\n\nТОШ ҚУЛОВ\n");
  EXPECT_EQ(Pack({dir / "in.txt", dir / "velmorin.tel"}).status, 0);
  EXPECT_EQ(ReadFile(dir / "velmorin.tel"),
            StoredFile({*Utf8ToCp1251("245-17-83 НОРБОЕВ АЗИЗ"), *Utf8ToCp1251("ТОШ КУЛОВ")}));

  // The byte 0xE0 followed by a line feed is not valid UTF-8, so this input needs --cp1251;
  // upper-casing turns it into 0xC0.
  WriteFile(dir / "raw.txt", "abc\n\xE0\n");
  EXPECT_EQ(Pack({"--cp1251", dir / "raw.txt", dir / "raw.tel"}).status, 0);
  EXPECT_EQ(ReadFile(dir / "raw.tel"), StoredFile({"ABC", "\xC0"}));
}

TEST(Pack, RefusedLinesKeepTheOldOutput) {
  // Refusals name the input line with empty lines counted: the zero byte after "OK" and an empty
  // line is reported at 3. That input gives its length, 8, because a plain C string would end at
  // the zero.
  const struct {
    const char* label;
    std::string input;
    bool cp1251;
    std::string err;
  } cases[] = {
      {"outside the code page", "OK\n日本\n", false,
       ":2: refused: not UTF-8, or a character that Windows-1251 lacks\n"},
      {"the shift byte", "OK\nA\x05\n", false, ":2: refused: the byte 0x05, which cannot be stored\n"},
      {"a zero byte", std::string("OK\n\nA\0B\n", 8), true, ":3: refused: a 0x00 byte\n"},
      {"undefined byte", "\x98\n", true, ":1: refused: byte 0x98 is not a character of Windows-1251\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in.txt", c.input);
    WriteFile(dir / "out.tel", "old");
    const ToolRun run = c.cp1251 ? Pack({"--cp1251", dir / "in.txt", dir / "out.tel"})
                             : Pack({dir / "in.txt", dir / "out.tel"});
    EXPECT_EQ(run.status, 2) << c.label;
    EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "in.txt") + c.err) << c.label;
    EXPECT_EQ(ReadFile(dir / "out.tel"), "old") << c.label;
    EXPECT_EQ(FilesIn(dir.path()), 2u) << c.label;
  }
}

TEST(Pack, FailedWriteLeavesNoTraceAndTheOldOutput) {
  // Fail at once, after a single byte, and after 4096 bytes.
  for (const ssize_t failAfter : {0, 1, 4096}) {
    TempDir dir;
    WriteFile(dir / "out.tel", "old");
    std::size_t written = 0;
    const WriteCall full = [&](int, const void*, std::size_t size) -> ssize_t {
      if (written >= static_cast<std::size_t>(failAfter)) {
        errno = ENOSPC;
        return -1;
      }
      // Accepts only what is left of the allowance, so a short write comes before the failure:
      // with 4096, writes of 3000 bytes would return 3000, then 1096, then -1.
      const std::size_t n = std::min(size, static_cast<std::size_t>(failAfter) - written);
      written += n;
      return static_cast<ssize_t>(n);
    };
    // Every entry takes at least its zero byte, so 100000 entries outgrow even the 4096-byte
    // allowance and the failure must occur.
    const ToolRun run = Pack({"--demo", "100000", dir / "out.tel"}, full);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velmorin-pack: " + (dir / "out.tel") + ": No space left on device\n");
    EXPECT_EQ(ReadFile(dir / "out.tel"), "old");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
  }
}

TEST(Pack, DemoIsDeterministicAndSearchable) {
  TempDir dir;
  EXPECT_EQ(Pack({"--demo", "2000", dir / "a.tel"}).status, 0);
  EXPECT_EQ(Pack({"--demo", "2000", dir / "b.tel"}).status, 0);
  const std::string a = ReadFile(dir / "a.tel");
  EXPECT_EQ(a, ReadFile(dir / "b.tel"));
  // A stored entry holds exactly one zero byte, so counting zeros counts entries.
  EXPECT_EQ(std::count(a.begin(), a.end(), '\0'), 2000);
  std::vector<std::string> entries;
  // The first three entries must not depend on how many are asked for, as they are looked up in
  // the file of 2000.
  DemoEntries(3, [&](std::string_view e) { entries.emplace_back(e); });
  for (const std::string& e : entries) {
    EXPECT_EQ(UpperCase(e), e);
    EXPECT_EQ(testing::Collect(e, dir / "a.tel").front(), e);  // every demo entry finds itself
  }
  EXPECT_EQ(Pack({"--demo", "many", dir / "c.tel"}).status, 2);
}

}  // namespace
}  // namespace velmorin

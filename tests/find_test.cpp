// velmorin-find: output, exit status and messages.
#include <gtest/gtest.h>

#include <cstdio>

#include "directory/codepage.h"
#include "tests/support.h"
#include "tools/demo.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

using testing::StoredFile;
using testing::TempDir;

struct ToolRun {
  int status;
  std::string out, err;
};

// Rewinds first because writing left the position at the end of the output. c is an int so that a
// 0xFF byte, which --raw output may hold, is not taken for EOF. Closing f also deletes the
// temporary file.
std::string Slurp(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

// RunFind returns before either stream is read, and Slurp closes both, so each run starts with
// new, empty files.
ToolRun Find(std::vector<std::string> args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunFind(args, out, err, false);
  return {status, Slurp(out), Slurp(err)};
}

class FindTool : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteFile(file_, StoredFile({*Utf8ToCp1251("245-17-83 НОРБОЕВ АЗИЗ"), "-45- DASH",
                                          *Utf8ToCp1251("311-20-45 ТОШМАТОВ ЛОЛА")}));
  }
  // Must stay declared before file_, whose initializer uses it: members are initialized in
  // declaration order.
  TempDir dir_;
  std::string file_ = dir_ / "velmorin.tel";
};

TEST_F(FindTool, Table) {
  // Status 0 means something matched, 1 that nothing did, even with --count, which still prints 0.
  // Words given together must all be in an entry: 45 with лола leaves one of the three entries
  // that 45 alone finds.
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
  };
  for (const auto& c : cases) {
    const ToolRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
}

TEST_F(FindTool, Errors) {
  const ToolRun missing = Find({"--file", dir_ / "missing", "x"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "velmorin-find: " + (dir_ / "missing") + ": File not found\n");

  // The same -45- that Table finds after -- is taken for an option here.
  const ToolRun unknown = Find({"--file", file_, "-45-"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.starts_with("velmorin-find: unknown option '-45-'\nusage: ")) << unknown.err;

  const ToolRun nothing = Find({});
  EXPECT_EQ(nothing.status, 2);
  EXPECT_TRUE(nothing.err.starts_with("usage: ")) << nothing.err;
}

TEST(FindOnDemo, MatchesTheOracleAcrossBlocks) {
  TempDir dir;
  const std::string path = dir / "velmorin.tel";
  ASSERT_EQ(RunPack({"--demo", "20000", path}, stderr), 0);  // about 900 KB: many blocks
  const std::string file = testing::ReadFile(path);
  const std::vector<std::string> queries = {
      "НОРБОЕВ",       "норбоев азиз",     "азиз норбоев", "ТИНЧЛИК",  "кўчаси 12-",
      "45-",           "7",                "ЗАР ЗОДА ЛОЛА", "ЖЎРАБЕКОВ", "НЕТ ТАКОГО",
      "  ойдин   нур ", "Улуғбек тол",     "ДИЛШОД ДИЛШОД"};
  // The oracle takes the query as one string, the tool as separate arguments, so equal output also
  // checks how the tool combines them.
  for (const std::string& query : queries) {
    std::string expected;
    for (const std::string& line : testing::OracleSearch(QueryFromUtf8(query), file)) {
      expected += Cp1251ToUtf8(line) + "\n";
    }
    std::vector<std::string> args = {"--file", path};
    // Cuts at every blank and keeps empty pieces: "  ойдин   нур " becomes seven arguments, five
    // of them empty. min turns npos into the size for the last word, and start <= size lets a
    // trailing blank give a final empty argument.
    for (std::size_t start = 0, blank; start <= query.size(); start = blank + 1) {
      blank = std::min(query.find(' ', start), query.size());
      args.push_back(query.substr(start, blank - start));
    }
    const ToolRun run = Find(args);
    EXPECT_EQ(run.out, expected) << query;
    EXPECT_EQ(run.status, expected.empty() ? 1 : 0) << query;
  }
}

}  // namespace
}  // namespace velmorin

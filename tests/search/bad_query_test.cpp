// Queries no one should type: the right result, and never a wrong entry.
#include <gtest/gtest.h>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/base/error.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Collect;
using testing::Cp;
using testing::OracleSearch;
using testing::StoredFile;
using testing::TempDir;
using Lines = std::vector<std::string>;

class BadQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    // "\x98Y" then "X\x98", and "BX" then "YA", stand so that a word holding CodecShift,
    // once stored, would match across their separator.
    entries_ = {"AB CD", "A\tB", "A B", "\x98Y", "X\x98", "AB", "CDAB", "BX", "YA", Cp("КУЛОВ")};
    bytes_ = StoredFile(entries_);
    testing::WriteFile(path_, bytes_);
  }
  TempDir dir_;
  std::string path_ = dir_ / "velmorin.tel";
  Lines entries_;
  std::string bytes_;
};

TEST_F(BadQueries, ControlsShiftAndForeignCharacters) {
  const Lines ab = {"AB CD", "AB", "CDAB"};
  const struct {
    const char* label;
    std::string query;
    Lines expected;
  } cases[] = {
      {"tabs around", "\tAB\t", ab},
      // clang-format off
      {"controls around two words", "\x01" "AB\x02 CD\x1f", {"AB CD", "CDAB"}},
      {"a tab parts words", "a\tb", {"AB CD", "A\tB", "A B", "AB", "CDAB"}},
      {"control inside a word", "A\x01" "B", {}},
      {"shift at the end is trimmed", "AB\x05", ab},
      {"shift at the start is trimmed", "\x05" "AB", ab},
      {"shift inside the lead word", "A\x05" "B", {}},
      {"shift inside a word that does not lead", "A\x05" "B CDAB", {}},
      {"shift inside, reversed", "B\x05" "Y", {}},
      // clang-format on
      {"outside the code page", QueryFromUtf8("日"), {}},
      {"outside, inside a word", QueryFromUtf8("X日Y"), {}},
      {"outside, next to a good word", QueryFromUtf8("Y 日"), {}},
      {"Uzbek letter folded", QueryFromUtf8("қулов"), {Cp("КУЛОВ")}},
      {"bad UTF-8", QueryFromUtf8("X\xFF"), {}},
  };
  for (const auto& c : cases) {
    const Lines expected = OracleSearch(c.query, bytes_);
    EXPECT_EQ(expected, c.expected) << c.label;  // the oracle agrees with the intent
    for (const auto& sizes : testing::SizeVariants()) {
      EXPECT_EQ(Collect(c.query, path_, sizes.options), c.expected) << c.label << ", " << sizes.label;
    }
  }
}

TEST_F(BadQueries, NothingButBlanksOpensNoFile) {
  for (const std::string& query : Lines{"", "   ", "\t \t", "\x05", std::string(3, '\0'), std::string(1 << 20, ' ')}) {
    EXPECT_EQ(Collect(query, dir_ / "missing"), Lines{}) << query.size();
  }
  // The mark for a foreign character survives trimming: that query is a real search.
  EXPECT_THROW(Collect(QueryFromUtf8("日"), dir_ / "missing"), DirectoryError);
}

TEST_F(BadQueries, QueriesOfAMegabyte) {
  const std::size_t mega = 1'000'000;
  const std::string k(mega, 'K');
  const std::string file = bytes_ + StoredFile({"X" + k + "X", k.substr(1), "AB"});
  testing::WriteFile(path_, file);
  std::string manyWords;
  while (manyWords.size() < mega) manyWords += "ab  ";
  std::string broken = k;
  broken[mega / 2] = static_cast<char>(CodecShift);
  const struct {
    const char* label;
    std::string query;
    std::size_t expected;
  } cases[] = {
      {"one long word", k, 1},
      {"one long lower-case word", std::string(mega, 'k'), 1},
      {"a quarter of a million words", manyWords, 4},
      {"a long word with the shift inside", broken, 0},
      {"a long word and a short one", "AB " + k, 0},
  };
  for (const auto& c : cases) {
    const Lines lines = Collect(c.query, path_);
    EXPECT_EQ(lines.size(), c.expected) << c.label;
    EXPECT_EQ(lines, OracleSearch(c.query, file)) << c.label;
  }
}

// A long word of one letter with one other byte next to its start, over records of that
// letter: every position passes a vector filter of three of the word's bytes (its first,
// middle and last), and the odd byte comes last in stored form. The search stays linear both
// with the word leading and with it tested in each record that holds the lead: a fraction of
// a second here. Comparing most of the word at every position took ten minutes or more, and
// runs into the test's time-out.
TEST(LongQueries, AWordOverARepeatedLetterTakesLinearTime) {
  const std::string word = "AB" + std::string(200'000, 'A');
  const std::string letters(1'000'000, 'A');
  const std::size_t records = 256;  // 256 MB streamed
  const struct {
    const char* label;
    std::string head, pattern, query;
  } cases[] = {
      {"the word leads", "", StoredFile({letters}), word},
      // The word is in the first read and Z is not, so Z leads and the word is sought in each
      // record of the rest.
      {"the word tested in each record", StoredFile({word}), StoredFile({"Z" + letters}), "Z " + word},
  };
  for (const auto& c : cases) {
    const std::size_t total = records * c.pattern.size();  // the head is within the total
    testing::PatternSource source(c.pattern, total, c.head);
    Lines lines;
    testing::SearchInto(c.query, source, lines, testing::InSequence());
    EXPECT_EQ(lines, Lines{}) << c.label;
    // Each byte once, and the pieces the shift is told from.
    EXPECT_EQ(source.served(), total + testing::FarSampleBytes(total)) << c.label;
    // Through ranges on this machine's threads: every range reads on to the end of the record
    // across its end, and looks for its first record, so records this long are read about twice.
    testing::PatternSource atOffsets(c.pattern, total, c.head);
    lines.clear();
    testing::SearchInto(c.query, atOffsets, lines);
    EXPECT_EQ(lines, Lines{}) << c.label << " in ranges";
    EXPECT_GE(atOffsets.served(), total) << c.label << " in ranges";
    EXPECT_LE(atOffsets.served(), 3 * total) << c.label << " in ranges";
  }
}

}  // namespace
}  // namespace velmorin

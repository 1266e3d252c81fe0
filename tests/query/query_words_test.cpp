// The query's split into words: which bytes part words, and what trimming leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "directory/query/query_words.h"
#include "directory/text/codepage.h"

namespace velmorin {
namespace {

using Words = std::vector<std::string>;

std::string Shown(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(QueryWords, PastedBlanksPartWords) {
  const struct {
    const char* label;
    std::string query;  // in the code page
    Words words;
  } cases[] = {
      // clang-format off
      {"a blank", "A B", {"A", "B"}},
      {"a tab", "A\tB", {"A", "B"}},
      {"a line feed", "A\nB", {"A", "B"}},
      {"a carriage return", "A\rB", {"A", "B"}},
      {"CRLF", "A\r\nB", {"A", "B"}},
      {"a no-break space", "A\xA0" "B", {"A", "B"}},
      {"mixed runs", "A \t\xA0\r\n B\t\tC", {"A", "B", "C"}},
      {"a spreadsheet row", "\xCD\xCE\xD0\xC1\xCE\xC5\xC2\t\xE6\xE0\xF1\xF3\xF0\r\n",
       {"\xCD\xCE\xD0\xC1\xCE\xC5\xC2", "\xC6\xC0\xD1\xD3\xD0"}},  // НОРБОЕВ, жасур upper-cased
      {"leading and trailing", "\xA0\t\n A B \r\n\xA0", {"A", "B"}},
      {"only blanks", " \t\n\r\xA0\xA0\r\n", {}},
      {"empty", "", {}},
      // Other control bytes are no blanks: they stay inside a word, trimmed at its ends only.
      {"a vertical tab inside", "A\vB", {"A\vB"}},
      {"a control byte at the ends", "\x01" "A\x1F B\x01" "C", {"A", "B\x01" "C"}},
      {"a no-break space beside one", "\x01\xA0" "A", {"A"}},
      {"0xA0 is no letter: case stays", "\xE0\xA0\xFF", {"\xC0", "\xDF"}},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(QueryWords(c.query), c.words) << c.label;
}

// The window and velmorin-find hand the library UTF-8 through QueryFromUtf8: the no-break space
// U+00A0 must come out as the code page's 0xA0, so both routes part words there.
TEST(QueryWords, FromUtf8) {
  const struct {
    const char* utf8;
    Words words;
  } cases[] = {
      {"норбоев\u00A0жасур", {"\xCD\xCE\xD0\xC1\xCE\xC5\xC2", "\xC6\xC0\xD1\xD3\xD0"}},
      {"Норбоев\tЖасур\n", {"\xCD\xCE\xD0\xC1\xCE\xC5\xC2", "\xC6\xC0\xD1\xD3\xD0"}},
      {"\u00A0\u00A0", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryWords(QueryFromUtf8(c.utf8)), c.words) << c.utf8;
}

// Random queries against the rule put another way: every blank is first made 0x20, then the
// query is upper-cased, cut at each 0x20 and each piece trimmed.
TEST(QueryWords, RandomQueriesMatchTheRuleOfOneBlank) {
  const auto oracle = [](std::string query) {
    for (char& c : query) {
      if (c == '\t' || c == '\n' || c == '\r' || c == '\xA0') c = ' ';
    }
    Words words;
    std::size_t start = 0;
    for (std::size_t blank; start <= query.size(); start = blank + 1) {
      blank = std::min(query.find(' ', start), query.size());
      const std::string_view piece = Trim(std::string_view(query).substr(start, blank - start));
      if (!piece.empty()) words.push_back(UpperCase(piece));
    }
    return words;
  };
  constexpr std::string_view alphabet = "aB \t\n\r\xA0\x01\x1F\v\xE0\xC0\x98";
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string query(random() % 12, ' ');
    for (char& c : query) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(QueryWords(query), oracle(query)) << '[' << Shown(query) << ']';
  }
}

}  // namespace
}  // namespace velmorin

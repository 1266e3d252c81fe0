// The shift told from a file's first read: every candidate found on real entry lists, and the
// fallback on inputs too small or too odd to tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/text/shift.h"
#include "tests/support/shift_grid.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Demo;
using testing::StoredWith;

// What the search samples of a file that cannot be read at offsets: its head.
ShiftSample FirstRead(const std::string& bytes) { return HeadSample(std::string_view(bytes).substr(0, ShiftHeadSize)); }

// Entries of random upper-case words: Cyrillic and Latin letters, digits, punctuation.
std::vector<std::string> RandomEntries(std::size_t count, std::mt19937& random) {
  std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM\xA8\xA1";
  for (int b = 0xC0; b <= 0xDF; ++b) letters += static_cast<char>(b);
  const std::string digits = "0123456789", marks = "-.,/()\xB9";
  std::vector<std::string> entries(count);
  for (std::string& entry : entries) {
    for (std::size_t words = 1 + random() % 6; words > 0; --words) {
      const std::string& from = random() % 3 == 0 ? digits : letters;
      for (std::size_t n = 1 + random() % 10; n > 0; --n) entry += from[random() % from.size()];
      if (random() % 4 == 0) entry += marks[random() % marks.size()];
      if (words > 1) entry += ' ';
    }
  }
  return entries;
}

TEST(Shift, TextBytesAreTheCodePagesCapitalsDigitsBlankAndPunctuation) {
  for (int b = 0; b < 256; ++b) {
    const char32_t ch = UnicodeOf(static_cast<unsigned char>(b));
    const bool capital = (ch >= 0x0400 && ch <= 0x042F) || ch == 0x0490 || (ch >= 'A' && ch <= 'Z');
    const bool expected = capital || (ch >= '0' && ch <= '9') || ch == ' ' ||
                          std::u32string_view(U"\"'()+,-./\u2116").find(ch) != std::u32string_view::npos;
    EXPECT_EQ(IsTextByte(static_cast<unsigned char>(b)), expected) << "byte " << b;
  }
}

TEST(Shift, EveryCandidateIsFoundOnEntryLists) {
  std::mt19937 random(20260110);
  struct List {
    const char* label;
    std::vector<std::string> entries;
  };
  const List lists[] = {
      {"demo, 3 entries", Demo(3)},
      {"demo, 30000 entries (past the first read)", Demo(30000)},
      {"random, 5 entries", RandomEntries(5, random)},
      {"random, 200 entries", RandomEntries(200, random)},
      {"random, 5000 entries", RandomEntries(5000, random)},
  };
  for (const List& list : lists) {
    for (unsigned char k : ShiftCandidates) {
      const ShiftGuess guess = DetectShift(FirstRead(StoredWith(list.entries, k)));
      EXPECT_TRUE(guess.detected) << list.label << ", shift " << int(k);
      EXPECT_EQ(guess.shift, k) << list.label;
      EXPECT_EQ(guess.best, k) << list.label;
      EXPECT_NE(guess.runnerUp, k) << list.label;
      EXPECT_EQ(guess.alikeCount, 0u) << list.label;
    }
  }
}

TEST(Shift, SampleBuiltPieceByPieceGivesTheSameGuess) {
  const std::string bytes = StoredWith(Demo(2000), 0x11).substr(0, 64 << 10);
  ShiftSample sample;
  for (std::size_t at = 0; at < bytes.size(); at += 777) sample.Add(std::string_view(bytes).substr(at, 777));
  const ShiftGuess whole = DetectShift(bytes), pieces = DetectShift(sample);
  EXPECT_EQ(pieces.shift, whole.shift);
  EXPECT_EQ(pieces.runnerUp, whole.runnerUp);
  EXPECT_EQ(pieces.scores, whole.scores);
  EXPECT_EQ(pieces.bestShare, whole.bestShare);
  EXPECT_EQ(pieces.sampleBytes, bytes.size() - std::count(bytes.begin(), bytes.end(), '\0'))
      << "separators are not counted";
  EXPECT_EQ(TextShare(sample.bytes(), 0x11), whole.bestShare);
}

// The counts against a plain count of the run of bytes the pieces make, after the separator a
// sample starts after: pieces of every small length (the halves counted at once, an odd byte
// alone), of few byte values or of any; the rows in use found by following that run.
TEST(Shift, CountsArePairsOfOneRunHoweverThePiecesCome) {
  std::mt19937 random(777);
  for (int round = 0; round < 200; ++round) {
    const unsigned values = round % 3 == 0 ? 3 : 256;  // few values, or any
    std::vector<std::string> pieces(random() % 6);
    for (std::string& piece : pieces) {
      piece.resize(random() % (round % 2 == 0 ? 9 : 3000));
      for (char& c : piece) c = static_cast<char>(random() % values);
    }
    ShiftSample sample;
    std::string run(1, '\0');
    for (const std::string& piece : pieces) {
      sample.Add(piece);
      run += piece;
    }
    std::vector<std::uint32_t> pairs(1 << 16);
    ByteHistogram bytes{};
    for (std::size_t i = 1; i < run.size(); ++i) {
      ++pairs[static_cast<unsigned char>(run[i - 1]) << 8 | static_cast<unsigned char>(run[i])];
      ++bytes[static_cast<unsigned char>(run[i])];
    }
    const std::string label = "round " + std::to_string(round);
    ASSERT_EQ(std::vector<std::uint32_t>(sample.pairs(), sample.pairs() + (1 << 16)), pairs) << label;
    ASSERT_EQ(sample.bytes(), bytes) << label;
    for (unsigned previous = 0; previous < 256; ++previous) {
      const bool any = std::any_of(pairs.begin() + (previous << 8), pairs.begin() + ((previous + 1) << 8),
                                   [](std::uint32_t n) { return n != 0; });
      ASSERT_EQ(sample.Row(static_cast<unsigned char>(previous)), any) << label << ", row " << previous;
    }
  }
}

TEST(Shift, InputsThatCannotBeToldFallBackOnCodecShift) {
  std::mt19937 random(7);
  const auto randomBytes = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  };
  struct Case {
    std::string label;
    std::string sample;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"separators only", std::string(100, '\0')},
      {"random bytes, 100", randomBytes(100)},
      {"random bytes, 4096", randomBytes(4096)},
      {"random bytes, 1 MiB", randomBytes(1 << 20)},
  };
  for (unsigned char k : ShiftCandidates) {
    const std::string label = " with shift " + std::to_string(k);
    cases.push_back({"one short word" + label, StoredWith({"\xD2\xCE\xD8"}, k)});                      // ТОШ
    cases.push_back({"one short entry" + label, StoredWith({"245-17-83 \xCD\xCE\xD0 \xC0\xC7"}, k)});  // НОР АЗ
    cases.push_back(
        {"the same word 5000 times" + label, StoredWith(std::vector<std::string>(5000, "\xD2\xCE\xD8"), k)});
  }
  for (int b = 1; b < 256; ++b)
    cases.push_back({"byte " + std::to_string(b) + " repeated", std::string(1000, char(b))});
  for (const Case& c : cases) {
    const ShiftGuess guess = DetectShift(c.sample);
    EXPECT_FALSE(guess.detected) << c.label;
    EXPECT_EQ(guess.shift, CodecShift) << c.label;
  }
}

// Lists that were once read with a wrong shift, with confidence: company names in quotes,
// phone-only lists (whose digits, four lower, are digits and marks again), and a first read
// of numbers only before ordinary entries. Each is read right with every shift.
TEST(Shift, ListsThatOnceReadWrongly) {
  std::vector<std::string> companies;
  for (int i = 0; i < 150; ++i) {
    companies.push_back(testing::Cp("ООО \"ЛОЛА\""));
    companies.push_back(testing::Cp("МЧЖ \"НУР\""));
  }
  std::mt19937 random(21);
  struct List {
    const char* label;
    std::vector<std::string> entries;
  };
  std::vector<List> lists = {{"ООО \"ЛОЛА\", МЧЖ \"НУР\"", companies}};
  for (const std::size_t kind : {2, 3, 4, 10}) {
    lists.push_back({grid::Kinds()[kind].name, grid::Kinds()[kind].make(300, random)});
  }
  for (const List& list : lists) {
    for (const unsigned char k : ShiftCandidates) {
      const ShiftGuess guess = DetectShift(FirstRead(StoredWith(list.entries, k)));
      EXPECT_TRUE(guess.detected) << list.label << ", shift " << int(k);
      EXPECT_EQ(guess.shift, k) << list.label;
    }
  }
}

// Over kinds of content from ordinary entries to lists that can hardly be told, Latin lists
// and heads of long records among them, of 1 to 80,000 records (a few MiB), with every shift: a file is read with the wrong shift only when the guess says it
// could not tell (and so a warning goes out), and a file of the default shift never is.
void CheckGridCell(std::size_t kind, std::size_t size, unsigned char k) {
  std::mt19937 random(grid::Seed(kind, size, k));
  const std::string file = grid::Stored(grid::Kinds()[kind].make(size, random), k);
  const ShiftGuess guess = DetectShift(grid::SearchSample(file));
  const std::string label =
      std::string(grid::Kinds()[kind].name) + ", " + std::to_string(size) + " records, shift " + std::to_string(k);
  // As the search tells its sink: not told, of a sample with a byte in it.
  const bool warned = !guess.detected && guess.sampleBytes > 0;
  EXPECT_TRUE(guess.shift == k || warned) << label << " read silently with " << int(guess.shift);
  EXPECT_TRUE(k != CodecShift || guess.shift == k) << label << " read with " << int(guess.shift);
  EXPECT_TRUE(guess.detected || guess.shift == CodecShift) << label;
}

// A seeded tenth of the grid; the whole of it below.
TEST(Shift, GridSample) {
  std::mt19937 pick(2026);
  for (std::size_t kind = 0; kind < grid::Kinds().size(); ++kind) {
    for (const std::size_t size : grid::Sizes) {
      for (const unsigned char k : ShiftCandidates) {
        if (pick() % 10 == 0 || k == CodecShift) CheckGridCell(kind, size, k);
      }
    }
  }
}

TEST(Shift, SlowWholeGrid) {
  for (std::size_t kind = 0; kind < grid::Kinds().size(); ++kind) {
    for (const std::size_t size : grid::Sizes) {
      for (const unsigned char k : ShiftCandidates) CheckGridCell(kind, size, k);
    }
  }
}

// The search reads a file of any candidate shift with no option: every query agrees with the
// oracle that knows the shift, across block and read sizes. Queries are pieces of entries,
// so most find something, and a word of another entry's letters shows a wrong shift too.
TEST(Shift, SearchFindsTheShiftOfTheFile) {
  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  std::mt19937 random(2112);
  std::vector<std::string> demo = Demo(3000), randomList = RandomEntries(3000, random);
  for (unsigned char k : ShiftCandidates) {
    for (const std::vector<std::string>* entries : {&demo, &randomList}) {
      const std::string file = StoredWith(*entries, k);
      testing::WriteFile(path, file);
      for (int q = 0; q < 6; ++q) {
        const std::string& entry = (*entries)[random() % entries->size()];
        const std::size_t at = random() % entry.size();
        const std::string query = entry.substr(at, 1 + random() % 6);
        const SearchOptions options = q % 2 == 0 ? SearchOptions{}
                                                 : SearchOptions{.blockSize = 1 + random() % 5000,
                                                                 .readSize = 4096 + random() % 60000,
                                                                 .maxRecordSize = MaxRecordSize};
        ASSERT_EQ(testing::Collect(query, path, options), testing::OracleSearch(query, file, k))
            << "shift " << int(k) << " query [" << query << "]";
      }
    }
  }
}

}  // namespace
}  // namespace velmorin

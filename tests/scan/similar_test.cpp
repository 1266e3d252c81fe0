// Similar entries: the second pass against an obvious oracle, its place after the exact search,
// the sink's answers during it, and velmorin-find -s.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <cstdio>
#include <thread>
#include <type_traits>
#include <random>
#include <stdexcept>

#include "directory/base/hooks.h"
#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/query/readings.h"
#include "directory/query/telephone_numbers.h"
#include "directory/query/typos.h"
#include "directory/search.h"
#include "directory/scan/record_matcher.h"
#include "directory/scan/similar_words.h"
#include "directory/scan/stored_query.h"
#include "directory/scan/typo_words.h"
#include "tests/support/similar_oracle.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"
#include "tools/find.h"

namespace velmorin {
namespace {

using testing::Cp;

// What a search sent, in order: each line, and "<similar>" where BeginSimilar came.
constexpr std::string_view SimilarMark = "<similar>";
class EventSink : public ResultSink {
 public:
  std::vector<std::string> events;
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    events.emplace_back(line);
    return SinkReply::GoOn;
  }
  void BeginSimilar() override { events.emplace_back(SimilarMark); }
};

// Makes a named pipe at path and writes bytes into it on a thread of its own, for a search that
// opens it to read.
void WriteThroughPipe(const std::string& path, const std::string& bytes, std::thread& writer) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  writer = std::thread([path, &bytes] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
  });
}

// The obvious answer: the exact oracle; when it finds nothing and the query has other
// readings, every finished record that IsSimilar says holds the query, the mark before them;
// when that finds nothing either, every one that holds it with a typo in a word.
std::vector<std::string> Oracle(std::string_view query, std::string_view file, unsigned char shift) {
  std::vector<std::string> events = testing::OracleSearch(query, file, shift);
  if (!events.empty()) return events;
  std::vector<std::string> similar = testing::SimilarLines(query, file, shift);
  if (similar.empty()) return events;
  events.emplace_back(SimilarMark);
  events.insert(events.end(), similar.begin(), similar.end());
  return events;
}

std::vector<std::string> Events(std::string_view query, ByteSource& source, const SearchOptions& options = {}) {
  EventSink sink;
  SearchSource(query, source, "velmorin.tel", sink, options);
  return sink.events;
}

// A query in stored form for a matcher made alone, owning the prepared query it borrows: from
// the typed query, or from its readings (read, or pending as the search leaves them).
struct Stored {
  explicit Stored(Readings readings, unsigned char shift = CodecShift)
      : prepared(std::move(readings)), stored(prepared, shift) {}
  PreparedQuery prepared;
  StoredQuery stored;  // after prepared, which it borrows
};

// Pieces of entries and queries: letters that read as others (Е Ё У Ў Й, Latin that reads
// as Cyrillic, keys of the Latin layout), digits and what stands between them in a number,
// and the currency words of amounts.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {
      // clang-format off
      Cp("Е"), Cp("Ё"), Cp("У"), Cp("Ў"), Cp("Й"), Cp("Л"), Cp("Ш"), Cp("О"), Cp("Н"), Cp("Ц"),
      "Y", "O", "U", "L", "SH", "E", "'", "o'", "q", "w", "k", "j", "y", "e", ",", ";",
      "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "12", "123", "-", " ", "  ", "(", ")", ".", "+",
      "\x98", "\x05",
      // Currency words, which make the digits before them an amount, never a telephone number.
      Cp("СЎМ"), Cp("сум"), "SO'M", "so`m", "SUM", Cp("РУБ")};
  // clang-format on
  return pieces;
}

std::string RandomPieces(std::mt19937& random, std::size_t maxPieces) {
  std::string text;
  for (std::size_t n = random() % (maxPieces + 1); n > 0; --n) text += Pieces()[random() % Pieces().size()];
  return text;
}

// A number as people type it: digits with joiners, blanks and codes around them.
std::string RandomNumber(std::mt19937& random) {
  static constexpr std::string_view Between[] = {"", "", "-", " ", ".", "(", ")", "- ", " - "};
  std::string number = random() % 3 == 0 ? "+" : "";
  for (std::size_t n = 5 + random() % 9; n > 0; --n) {
    number += static_cast<char>('0' + random() % 4);  // few digits, so numbers match often
    number += Between[random() % std::size(Between)];
  }
  return number;
}

// A telephone number in a shape entries write it in, of few digits, so that queries find it.
std::string RandomTelephone(std::mt19937& random) {
  const auto digits = [&](std::size_t n) {
    std::string out;
    for (; n > 0; --n) out += static_cast<char>('0' + random() % 3);
    return out;
  };
  static constexpr std::string_view Joiners[] = {"-", " ", "  ", "."};
  const std::string_view j = Joiners[random() % std::size(Joiners)];
  std::string number = digits(3) + std::string(j) + digits(2) + std::string(j) + digits(2);
  return random() % 2 ? "(7" + digits(1) + ") " + number : number;
}

std::string RandomEntry(std::mt19937& random, unsigned char shift) {
  std::string entry = random() % 2 ? (random() % 4 == 0 ? RandomNumber(random) : RandomTelephone(random)) + " " : "";
  if (!entry.empty() && random() % 6 == 0) entry += Cp(random() % 2 ? "СЎМ " : "сўм ");  // an amount of that shape
  entry += RandomPieces(random, 8);
  for (char& c : entry) {
    if (c == static_cast<char>(shift)) c = 'B';  // an entry never holds the shift
  }
  return UpperCase(entry);
}

// A query that may mean part of an entry: a piece of it with Ё and Ў left out, in Latin
// letters, or typed on the Latin layout; a number of it in other joiners, maybe after codes.
std::string Misspelt(std::mt19937& random, const std::string& entry) {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> Ways = {
      {Cp("Ё"), {Cp("Е"), "YO", "`"}}, {Cp("Ў"), {Cp("У"), "O'", "o`"}},
      {Cp("Е"), {"E", "t"}},           {Cp("У"), {"U", "e"}},
      {Cp("Й"), {"Y", "q"}},           {Cp("Л"), {"L", "k"}},
      {Cp("Ш"), {"SH", "i"}},          {Cp("О"), {"O", "j"}},
      {Cp("Н"), {"N", "y"}},           {Cp("Ц"), {"TS", "w"}}};
  if (entry.empty()) return RandomNumber(random);
  // The digits of the number an entry may begin with.
  std::string digits;
  for (char c : entry.substr(0, entry.find_first_not_of("0123456789-.() +"))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.size() >= MinNumberDigits && random() % 4 != 0) {
    std::string number;
    if (random() % 2) {
      number = "+998 7" + std::to_string(random() % 10) + " ";  // codes before all of it
    } else if (digits.size() >= LocalNumberDigits && random() % 2) {
      digits = digits.substr(digits.size() - LocalNumberDigits);  // a local number
    } else {
      const std::size_t length = MinNumberDigits + random() % (digits.size() - MinNumberDigits + 1);
      digits = digits.substr(random() % (digits.size() - length + 1), length);
    }
    for (char c : digits) number += std::string(1, c) + (random() % 3 == 0 ? "-" : random() % 2 ? " " : "");
    return number;
  }
  const std::size_t from = random() % entry.size();
  const std::string piece = entry.substr(from, 1 + random() % 6);
  const std::size_t way = random() % 3;  // one way for the whole piece: a word is typed in one script
  std::string query;
  for (char c : piece) {
    const auto it = std::find_if(Ways.begin(), Ways.end(), [&](const auto& w) { return w.first[0] == c; });
    query += it == Ways.end() || random() % 5 == 0 ? std::string(1, c)
                                                   : it->second[std::min(way, it->second.size() - 1)];
  }
  return query;
}

// A piece of an entry of five bytes or more with one typo: a byte left out, added, changed,
// or two neighbours swapped.
std::string Mistyped(std::mt19937& random, const std::string& entry) {
  if (entry.size() < MinTypoWord) return entry;
  const std::size_t size = MinTypoWord + random() % std::min<std::size_t>(8, entry.size() - MinTypoWord + 1);
  std::string piece = entry.substr(random() % (entry.size() - size + 1), size);
  const std::size_t at = random() % (piece.size() - 1);
  const char letter = Cp("АОИЕНУ")[random() % 6];
  switch (random() % 4) {
    case 0: piece.erase(at, 1); break;
    case 1: piece.insert(at, 1, letter); break;
    case 2: piece[at] = letter; break;
    default: std::swap(piece[at], piece[at + 1]); break;
  }
  return piece;
}

// A random file of up to 29 records written with shift, some of them noise (bytes that need not
// decode to an entry); the entries among them, in order, go to entries.
std::string RandomFile(std::mt19937& random, unsigned char shift, std::vector<std::string>& entries) {
  std::string file;
  for (int n = static_cast<int>(random() % 30); n > 0; --n) {
    if (random() % 12 == 0) {
      for (std::size_t k = random() % 20; k > 0; --k) file += static_cast<char>(random());  // noise
    } else {
      entries.push_back(RandomEntry(random, shift));
      file += EncodeWord(entries.back(), shift);
    }
    file += RecordSeparator;
  }
  return file;
}

// A query of one word: a number, pieces, or a piece of one of the entries mistyped or misspelt.
std::string RandomQuery(std::mt19937& random, const std::vector<std::string>& entries) {
  const std::size_t way = random() % 5;
  const std::string entry = entries.empty() ? std::string() : entries[random() % entries.size()];
  return way == 0   ? RandomNumber(random)
         : way == 1 ? RandomPieces(random, 4)
         : way == 2 ? Mistyped(random, entry)
                    : Misspelt(random, entry);
}

// Every other query of a round through ranges of the file on 1 to 8 threads, every pass.
void InRangesEveryOther(SearchOptions& options, int round, int q) {
  if (q % 2 == 1) {
    options.threads = 1 + static_cast<unsigned>(round + q) % 8;
    options.rangeSize = 1 + static_cast<unsigned>(round * 7 + q) % 60;
    options.parallelFrom = 0;
  }
}

TEST(Similar, RandomFilesAndQueriesMatchTheOracle) {
  std::mt19937 random(20261221);
  int similar = 0, found = 0, typos = 0;
  for (int round = 0; round < 2000; ++round) {
    // Mostly the program's shift, sometimes another, forced as a file from elsewhere needs.
    const auto shift = static_cast<unsigned char>(round % 4 == 3 ? 1 + random() % 31 : CodecShift);
    std::vector<std::string> entries;
    std::string file = RandomFile(random, shift, entries);
    if (random() % 3 == 0) file += EncodeWord(RandomEntry(random, shift), shift);  // unterminated tail
    for (int q = 0; q < 8; ++q) {
      std::string query = RandomQuery(random, entries);
      if (random() % 3 == 0) query += " " + RandomQuery(random, entries);
      // Tiny blocks and reads cut records and hits everywhere; large ones let the vector kernels run.
      const bool large = q % 4 == 0;
      SearchOptions options{.blockSize = 1 + random() % (large ? 5000 : 40),
                            .readSize = 1 + random() % (large ? 1 << 16 : 50),
                            .maxRecordSize = MaxRecordSize,
                            .shift = shift};
      InRangesEveryOther(options, round, q);
      testing::ShapedSource source(file);
      const auto expected = Oracle(query, file, shift);
      similar += expected.empty() && HasOtherReadings(QueryReadings(query), shift);
      found += !expected.empty() && expected.front() == SimilarMark;
      typos += !expected.empty() && expected.front() == SimilarMark &&
               std::none_of(expected.begin() + 1, expected.end(),
                            [&](const std::string& line) { return IsSimilar(line, QueryReadings(query)); });
      ASSERT_EQ(Events(query, source, options), expected)
          << "round " << round << " shift " << int(shift) << " query [" << query << "] block " << options.blockSize
          << " read " << options.readSize << " threads " << options.threads << " range " << options.rangeSize;
    }
  }
  // The queries reach the second pass often, and it finds something often, or the test says little.
  EXPECT_GT(similar, 4000);
  EXPECT_GT(found, 1000);
  EXPECT_GT(typos, 200);  // found only with a typo
}

// What the sink hears of each found record, its spans apart.
struct Found {
  std::string text;
  std::uint64_t offset;
  RecordKind kind;
  bool operator==(const Found&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << found.offset << ':' << static_cast<int>(found.kind) << ':' << found.text;
}

// The oracle's lines with where each record starts and how it matched: the records of the
// file (finished ones) taken in order, each line the next whose text is that line (a record
// matches by its text alone, so the first such is the one found); exact before the mark, and
// after it a reading (a number when every word is one) when some record holds the query in
// its readings, else a typo.
std::vector<Found> FoundOracle(std::string_view query, std::string_view file, unsigned char shift) {
  const std::vector<std::string> events = Oracle(query, file, shift);
  const Readings readings = QueryReadings(query);
  const bool numbers =
      std::all_of(readings.begin(), readings.end(), [](const WordReadings& w) { return !w.digits.empty(); });
  bool inReadings = false;
  for (std::size_t start = 0, end; (end = file.find('\0', start)) != std::string_view::npos; start = end + 1) {
    inReadings = inReadings || testing::HoldsInReadings(DecodeRecord(file.substr(start, end - start), shift), readings);
  }
  std::vector<Found> found;
  RecordKind kind = RecordKind::Exact;
  std::size_t start = 0;
  for (const std::string& event : events) {
    if (event == SimilarMark) {
      kind = !HasOtherReadings(readings, shift) || !inReadings ? RecordKind::Typo
             : numbers                                          ? RecordKind::Number
                                                                : RecordKind::Reading;
      start = 0;
      continue;
    }
    for (std::size_t end; (end = file.find('\0', start)) != std::string_view::npos;) {
      const std::size_t at = start;
      start = end + 1;
      if (DecodeRecord(file.substr(at, end - at), shift) == event) {
        found.push_back({event, at, kind});
        break;
      }
    }
  }
  return found;
}

// Every found record's text, offset and kind, against the oracle's, on random files and
// queries that reach every pass (exact, readings, typo; a number alone leads with its digits),
// in sequence and in ranges of the file.
TEST(Similar, FoundRecordsCarryTheirOffsetAndKind) {
  std::mt19937 random(20270104);
  std::map<RecordKind, int> kinds;
  for (int round = 0; round < 600; ++round) {
    const auto shift = static_cast<unsigned char>(round % 4 == 3 ? 1 + random() % 31 : CodecShift);
    std::vector<std::string> entries;
    std::string file = RandomFile(random, shift, entries);
    for (int q = 0; q < 8; ++q) {
      const std::string query = RandomQuery(random, entries);
      SearchOptions options{.blockSize = 1 + random() % 40,
                            .readSize = 1 + random() % 50,
                            .maxRecordSize = MaxRecordSize,
                            .shift = shift};
      InRangesEveryOther(options, round, q);
      // The spans: of an exact record, every place each word (upper-cased, as typed) stands
      // in the upper-cased text, found here naively; of a similar one, at least one, each
      // inside the text.
      std::vector<std::string> words;
      for (std::size_t from = 0; from < query.size();) {
        const std::size_t blank = std::min(query.find_first_of(" \t\n\r\xA0", from), query.size());
        const std::string word(Trim(UpperCase(query.substr(from, blank - from))));
        if (!word.empty()) words.push_back(word);
        from = blank + 1;
      }
      struct Sink final : ResultSink {
        const std::vector<std::string>& words;
        std::vector<Found> found;
        explicit Sink(const std::vector<std::string>& w) : words(w) {}
        SinkReply Record(const FoundRecord& record) override {
          found.push_back({std::string(record.text), record.offset, record.kind});
          std::vector<TextSpan> spans = record.Spans();
          std::sort(spans.begin(), spans.end());
          const std::string upper = UpperCase(record.text);
          if (record.kind == RecordKind::Exact) {
            std::vector<TextSpan> expected;
            for (const std::string& w : words) {
              for (std::size_t at = 0; at + w.size() <= upper.size(); ++at) {
                if (upper.compare(at, w.size(), w) == 0) expected.emplace_back(at, w.size());
              }
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(spans, expected) << record.text;
          } else {
            EXPECT_FALSE(spans.empty()) << record.text;
            for (const auto& [at, size] : spans) EXPECT_LE(at + size, record.text.size()) << record.text;
          }
          return SinkReply::GoOn;
        }
      } sink(words);
      testing::ShapedSource source(file);
      SearchSource(query, source, "velmorin.tel", sink, options);
      const std::vector<Found> expected = FoundOracle(query, file, shift);
      for (const Found& f : expected) ++kinds[f.kind];
      ASSERT_EQ(sink.found, expected) << "round " << round << " query [" << query << "] threads " << options.threads;
    }
  }
  // Every kind comes often, or the test says little.
  for (const RecordKind kind : {RecordKind::Exact, RecordKind::Reading, RecordKind::Typo, RecordKind::Number}) {
    EXPECT_GT(kinds[kind], 100) << static_cast<int>(kind);
  }
}

// Entries of the demo's kind: what the exact search finds, and what only the second pass does.
class SimilarEntries : public ::testing::Test {
 protected:
  // clang-format off
  const std::vector<std::string> entries_ = {Cp("436-90-89 ТОШЁРОВ РУСТАМ ЯНГИ ЙЎЛ 104-57"),
                                             Cp("898-50-49 БАХТХОНОВ НОДИРА БУЛОК КЎЧАСИ 120-67"),
                                             Cp("639-79-82 НОРБОЕВ ЖАСУР ОЛМАЗОР КЎЧАСИ 39-97"),
                                             Cp("100-20-30 ЙУЛДОШЕВ АНВАР")};
  // clang-format on
  const std::string file_ = testing::StoredFile(entries_);
};

TEST_F(SimilarEntries, OnlyWhatTheExactSearchMissesFollowsTheMark) {
  const std::string mark(SimilarMark);
  const struct {
    std::string query;
    std::vector<std::string> events;
  } cases[] = {
      // Found as typed: exactly that, and no mark, though the readings would find more.
      {Cp("йул"), {entries_[3]}},
      {Cp("ЙЎЛ"), {entries_[0]}},
      {"898-50-49", {entries_[1]}},
      {"49", {entries_[1]}},
      // Nothing as typed: the mark, then the similar entries in file order.
      {Cp("тошеров"), {mark, entries_[0]}},
      {"Toshyorov", {mark, entries_[0]}},
      {"Norboev jasur", {mark, entries_[2]}},
      {"yjh,jtd", {mark, entries_[2]}},
      {"8985049", {mark, entries_[1]}},
      // Nothing in any reading either: one typo in a word of five letters or more.
      {Cp("бахтхнов"), {mark, entries_[1]}},
      {Cp("НОРБОВЕ ЖАСУР"), {mark, entries_[2]}},
      {Cp("рустамм тошеров"), {mark, entries_[0]}},
      {"Bakhtkhnov", {mark, entries_[1]}},
      {Cp("бахтхнов нодира 898-50-48"), {}},  // every word must still be there
      {Cp("бахтхнв"), {}},                    // two typos
      {"+998 71 898 50 49", {mark, entries_[1]}},
      {Cp("йул 8985049"), {}},  // every word must be in the entry; no mark without an entry
      {"(898) 50.49", {mark, entries_[1]}},
      // Nothing as typed and no other reading, or nothing similar either.
      {Cp("ПАХТАКОР"), {}},
      {"12345", {}},
      {Cp("йул X") + "\x98", {}},  // a word outside the code page is in no entry
      {Cp("йул A") + "\x05" + "B", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    testing::ShapedSource source(file_);
    EXPECT_EQ(Events(c.query, source), c.events) << Cp1251ToUtf8(c.query);
  }
}

// The similar search's false friends: a digit piece one typo from an entry's number, and an
// amount of a local number's length.
TEST(Similar, DigitPiecesGetNoTypoAndAmountsAreNoNumbers) {
  // clang-format off
  const std::vector<std::string> entries = {
      Cp("ПЕТРОВ 8-371-312-71-24"),                      // 0
      Cp("280-02-85 ДОВТОЕВ САИДА ОЛМАЗОР КЎЧАСИ 28-01"), // 1
      Cp("ТЎЛОВ 3127128 СЎМ"),                            // 2
      Cp("ИВАНОВ 312.71.28"),                             // 3
      Cp("КАРИМОВ 3127128СЎМ"),                           // 4
  };
  // clang-format on
  const std::string file = testing::StoredFile(entries);
  const std::string mark(SimilarMark);
  const struct {
    std::string query;
    std::vector<std::string> events;
  } cases[] = {
      {"71-28", {}},                             // was ПЕТРОВ 8-371-312-71-24, one digit off
      {"02-84", {}},                             // was 280-02-85
      {"(71)-25", {}},                           // digits and joiners: still no typo
      {Cp("ПЕТРОВ 71-25"), {}},                  // nor beside a word
      {Cp("ПЕТРВО"), {mark, entries[0]}},        // a word still gets its typo
      {Cp("ПЕТРВО 71-24"), {mark, entries[0]}},  // and a digit piece found as typed counts
      {"(71) 312-71-28", {mark, entries[3]}},    // the amounts are no telephone numbers
      {"312-71-28", {mark, entries[3]}},
      {"+998 71 312 71 28", {mark, entries[3]}},
      {Cp("3127128 СУМ"), {mark, entries[2], entries[4]}},  // typed as an amount: its digits as typed
      {Cp("3127128 сўм"), {entries[2], entries[4]}},
      {Cp("ИВАНОВ 3127128 сўм"), {}},
  };
  for (const auto& c : cases) {
    testing::ShapedSource source(file);
    EXPECT_EQ(Events(c.query, source), c.events) << Cp1251ToUtf8(c.query);
    EXPECT_EQ(Oracle(c.query, file, CodecShift), c.events) << Cp1251ToUtf8(c.query);
  }
}

// The exact pass learns from the same bytes whether a reading would find an entry: when none
// would, the file is read once more for the typos, not twice.
TEST_F(SimilarEntries, TheReadingsPassRunsOnlyWhenItFindsSomething) {
  const struct {
    std::string query;
    unsigned rewound;
  } cases[] = {
      {Cp("НОРБОЕВ"), 0},        // found as typed
      {Cp("тошеров"), 1},        // in a reading
      {"Norboev jasur", 1},      // in a reading, two words
      {Cp("бахтхнов"), 1},       // only with a typo, no other reading
      {Cp("НОРБОВЕ ЖАСУР"), 1},  // only with a typo, though Е reads as Ё: no readings pass
      {"Bakhtkhnov", 1},         // the same in Latin
      {Cp("ПАХТАКОР"), 1},       // nowhere: the typo pass still looks
      {Cp("йул 8985049"), 1},    // a reading of each word, never in one entry
  };
  for (const auto& c : cases) {
    testing::ShapedSource source(file_);
    Events(c.query, source);
    EXPECT_EQ(source.rewound(), c.rewound) << Cp1251ToUtf8(c.query);
  }
}

TEST(Similar, TheFilesShiftDecidesWhichWordsMatchNothing) {
  // Written with shift 0x01, a record holds no 0x01 but may hold 0x05, the program's shift.
  constexpr unsigned char Shift = 0x01;
  // clang-format off
  const std::vector<std::string> entries = {Cp("436-90-89 ТОШЁРОВ A\x05" "B"), Cp("100-20-30 ЙЎ\x05Л")};
  // clang-format on
  const std::string file = testing::StoredWith(entries, Shift);
  SearchOptions ranges = testing::InRanges(3, 8, 16, 16);
  ranges.shift = Shift;
  const std::string mark(SimilarMark);
  const struct {
    std::string query;
    std::vector<std::string> events;
  } cases[] = {
      // clang-format off
      {Cp("тошеров A\x05" "B"), {mark, entries[0]}},
      {Cp("йу\x05л"), {mark, entries[1]}},  // Ў for У in a word that holds 0x05
      {Cp("тошеров A\x01" "B"), {}},         // a word with the file's shift is in no record
      // clang-format on
  };
  for (const auto& c : cases) {
    testing::ShapedSource source(file);
    EXPECT_EQ(Events(c.query, source, {.shift = Shift}), c.events) << Cp1251ToUtf8(c.query);
    // The second pass runs only where it can find something.
    EXPECT_EQ(source.rewound(), c.events.empty() ? 0u : 1u) << Cp1251ToUtf8(c.query);
    testing::ShapedSource inRanges(file);
    EXPECT_EQ(Events(c.query, inRanges, ranges), c.events) << Cp1251ToUtf8(c.query);
  }
}

TEST(SimilarLead, AWordLeadsBeforeANumberAndTheRarerWordFirst) {
  // Many entries on one street, few of one surname: the surname leads wherever it stands.
  std::vector<std::string> entries;
  for (int i = 0; i < 2000; ++i)
    entries.push_back(Cp(i % 100 == 0 ? "898-50-49 НОРБОЕВ ЯНГИ ЙЎЛ" : "123-45-67 ЯНГИ ЙЎЛ"));
  const std::string file = testing::StoredFile(entries);
  const struct {
    const char* query;
    std::size_t lead;
  } cases[] = {
      {"Norboev yangi", 0}, {"yangi Norboev", 1}, {"8985049 yangi", 1}, {"yangi 8985049 norboev", 2}, {"8985049", 0},
  };
  for (const auto& c : cases) {
    const Stored query(QueryReadings(c.query));
    EXPECT_EQ(SearchHooks::LeadWord(SimilarWords(query.stored, file, MaxRecordSize)), c.lead) << c.query;
  }
}

TEST(SimilarLead, OnlyTheFirstSampledWordsAreCountedForTheLead) {
  // Eight words in every entry, then two in none: counted, either of the two would lead, but a
  // query of many words counts only its first SampledWords, in the similar and the typo pass.
  static_assert(SampledWords == 8);
  const std::string file = testing::StoredFile(
      std::vector<std::string>(2000, Cp("ААААА БББББ ВВВВВ ГГГГГ ДДДДД ЖЖЖЖЖ ЗЗЗЗЗ ККККК")));
  const Stored query(QueryReadings(Cp("ААААА БББББ ВВВВВ ГГГГГ ДДДДД ЖЖЖЖЖ ЗЗЗЗЗ ККККК ЛЛЛЛЛ МММММ")));
  EXPECT_LT(SearchHooks::LeadWord(SimilarWords(query.stored, file, MaxRecordSize)), SampledWords);
  EXPECT_LT(SearchHooks::LeadWord(TypoWords(query.stored, file, MaxRecordSize)), SampledWords);
}

// Every matcher takes the prepared query by reference (the similar and the typo ones through its
// stored form), and matches with it as with the query's own words and readings, a copy (as each
// thread of a search in ranges has) too.
static_assert(std::is_constructible_v<ExactWords, const PreparedQuery&, unsigned char, std::string_view>);
static_assert(std::is_constructible_v<SimilarWords, const StoredQuery&, std::string_view, std::size_t>);
static_assert(std::is_constructible_v<TypoWords, const StoredQuery&, std::string_view, std::size_t>);
TEST(SimilarLead, ThePreparedQueryMatchesAsTheReadingsDo) {
  const std::vector<std::string> entries = {Cp("НОРБОЕВ ЖАСУР ЯНГИ ШАХАР 8985049"), Cp("ТОШЁРОВ НОРБОЙ 71-212-34-56"),
                                            Cp("НОРБОЕВА ЯНГИ"), Cp("ИВАНОВ ПЁТР")};
  const std::string file = testing::StoredFile(entries);
  for (const char* query : {"Norboev yangi", "yangi 8985049 norboev", "norbaev jasur", "ПЕТР ИВАНОВ", "a b c d e f g h i j"}) {
    const PreparedQuery prepared(query);
    const StoredQuery stored(prepared, CodecShift);
    const Stored readings(QueryReadings(query, Deferred::Yes));
    ExactWords exact(prepared, CodecShift, file), bare(SearchWords(query), file);
    SimilarWords similar(stored, file, MaxRecordSize), alone(readings.stored, file, MaxRecordSize);
    TypoWords typo(stored, file, MaxRecordSize), typoAlone(readings.stored, file, MaxRecordSize);
    SimilarWords similarCopy(similar);
    TypoWords typoCopy(typo);
    ASSERT_EQ(exact.HasLead(), bare.HasLead()) << query;
    EXPECT_EQ(SearchHooks::LeadWord(similar), SearchHooks::LeadWord(alone)) << query;
    EXPECT_EQ(SearchHooks::LeadWord(typo), SearchHooks::LeadWord(typoAlone)) << query;
    for (const std::string& entry : entries) {
      const std::string stored = EncodeWord(entry);
      if (exact.HasLead()) {
        EXPECT_EQ(exact.Holds(stored) && exact.lead().In(stored), bare.Holds(stored) && bare.lead().In(stored)) << query;
      }
      const bool similarHolds = alone.Holds(stored, false), typoHolds = typoAlone.Holds(stored);
      EXPECT_EQ(similar.Holds(stored, false), similarHolds) << query << " / " << entry;
      EXPECT_EQ(similarCopy.Holds(stored, false), similarHolds) << query << " / " << entry;
      EXPECT_EQ(typo.Holds(stored), typoHolds) << query << " / " << entry;
      EXPECT_EQ(typoCopy.Holds(stored), typoHolds) << query << " / " << entry;
    }
  }
}

// A query of many words: read once each, weighed over the sample only while they may lead, and
// the rest read when a record reaches them, so the setup costs what the lead finds.
TEST(SimilarLead, AQueryOfManyWordsReadsOnlyWhatItNeeds) {
  std::string typed;
  for (int i = 0; i < 1000; ++i) typed += "TOSHYOROV NORBOEV JASUR ";  // three words, said again
  EXPECT_EQ(QueryReadings(typed).size(), 3u);
  EXPECT_EQ(QueryReadings(typed, Deferred::Yes).size(), 3u);

  // 1,000 distinct words, no two within a typo of each other; entries hold the first 9 and
  // some the 10th, none the rest.
  std::mt19937 random(27);
  std::vector<std::string> words;
  while (words.size() < 1000) {
    std::string w;
    while (w.size() < 8) w += "BDGKLMNPRSTVZ"[random() % 13];
    if (std::none_of(words.begin(), words.end(), [&](const std::string& o) { return testing::HoldsWithTypo(o, w); }))
      words.push_back(w);
  }
  std::string nine, query;
  for (int i = 0; i < 9; ++i) nine += words[i] + " ";
  for (const std::string& w : words) query += w + " ";
  std::vector<std::string> entries;
  for (int i = 0; i < 300; ++i) entries.push_back(Cp(i % 50 == 0 ? "ВОЛГА " : "ДОН ") + nine + (i % 3 ? words[9] : ""));
  const std::string file = testing::StoredFile(entries);
  const Readings readings = QueryReadings(query, Deferred::Yes);
  ASSERT_EQ(readings.size(), words.size());
  EXPECT_EQ(std::count_if(readings.begin(), readings.end(), [](const WordReadings& w) { return w.pending; }), 1000);
  // The search reads the readings of a pending word only while one is still wanted.
  EXPECT_TRUE(HasOtherReadings(readings, CodecShift));
  EXPECT_TRUE(MayHaveTypo(readings, CodecShift));

  const Stored stored(readings);
  SimilarWords similar(stored.stored, file, MaxRecordSize);
  TypoWords typo(stored.stored, file, MaxRecordSize);
  EXPECT_EQ(SearchHooks::ReadWords(similar), SampledWords);
  EXPECT_EQ(SearchHooks::ReadWords(typo), SampledWords);
  EXPECT_EQ(SearchHooks::Weighed(typo), SampledWords);
  // Each candidate holds the first 9 words and fails at the 10th or the 11th: no further word is read.
  for (const std::string& entry : entries) {
    const std::string stored = EncodeWord(entry);
    EXPECT_FALSE(similar.Holds(stored, false));
    EXPECT_FALSE(typo.Holds(stored));
  }
  EXPECT_EQ(SearchHooks::ReadWords(similar), 11u);
  EXPECT_EQ(SearchHooks::ReadWords(typo), 11u);
}

// The copies a search in ranges gives its threads borrow one stored query: the pending words
// each reaches are made once, whichever thread comes first, and every copy matches as a match
// made alone on one thread.
TEST(SimilarLead, CopiesOnThreadsShareTheStoredWords) {
  std::mt19937 random(20270105);
  std::vector<std::string> entries;
  const std::string file = RandomFile(random, CodecShift, entries);
  // The first SampledWords words lead; the rest wait until a record reaches them.
  static_assert(SampledWords == 8);
  const std::string words = Cp("АА ББ ВВ ГГ ДД ЕЕ ЖЖ ЗЗ");
  const Readings pending = QueryReadings(words + Cp(" тошёров норбоев жасур 8985049 бахтхнов"), Deferred::Yes);
  ASSERT_TRUE(pending.back().pending);
  const Stored alone(pending), shared(pending);
  SimilarWords similarAlone(alone.stored, file, MaxRecordSize);
  TypoWords typoAlone(alone.stored, file, MaxRecordSize);
  std::vector<std::string> stored;
  std::vector<char> similarHolds, typoHolds;
  for (int i = 0; i < 50; ++i) {
    // In its readings; only with a typo; and the random ones, which hold none of it.
    for (const std::string& entry : {Cp("898-50-49 ТОШЁРОВ НОРБОЕВ ЖАСУР БАХТХНОВ ") + words,
                                     Cp("898-50-49 ТОШЁРОВ НОРБОЕВ ЖАСУР БАХТХОНОВ ") + words,
                                     entries.empty() ? std::string() : entries[i % entries.size()]}) {
      stored.push_back(EncodeWord(entry));
      similarHolds.push_back(similarAlone.Holds(stored.back(), false));
      typoHolds.push_back(typoAlone.Holds(stored.back()));
    }
  }
  ASSERT_TRUE(similarHolds[0] && !similarHolds[1] && typoHolds[1]);
  const SimilarWords similar(shared.stored, file, MaxRecordSize);
  const TypoWords typo(shared.stored, file, MaxRecordSize);
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      SimilarWords similarCopy(similar);
      TypoWords typoCopy(typo);
      for (std::size_t i = 0; i < stored.size(); ++i) {
        wrong[t] += similarCopy.Holds(stored[i], false) != static_cast<bool>(similarHolds[i]);
        wrong[t] += typoCopy.Holds(stored[i]) != static_cast<bool>(typoHolds[i]);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// Queries of more words than the lead weighs, pieces of one entry, so that the pending words
// are read when the candidates reach them, on threads too: the same as the oracle.
TEST(Similar, ManyWordQueriesMatchTheOracle) {
  std::mt19937 random(20270104);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    std::string file;
    std::vector<std::string> entries;
    for (int n = 1 + static_cast<int>(random() % 30); n > 0; --n) {
      entries.push_back(RandomEntry(random, CodecShift) + " " + RandomEntry(random, CodecShift));
      file += EncodeWord(entries.back(), CodecShift) + RecordSeparator;
    }
    for (int q = 0; q < 4; ++q) {
      const std::string& entry = entries[random() % entries.size()];
      std::string query;
      // Pieces as they stand for the words read at once, so that all may be found; then the
      // pending ones, which need their readings or a typo.
      for (std::size_t k = 0; k < SampledWords; ++k)
        query += entry.substr(random() % entry.size(), 1 + random() % 6) + " ";
      for (std::size_t n = 1 + random() % 6; n > 0; --n) {
        query += (random() % 3 == 0 ? Mistyped(random, entry) : Misspelt(random, entry)) + " ";
      }
      SearchOptions options{.blockSize = 1 + random() % 40, .readSize = 1 + random() % 50, .shift = CodecShift};
      InRangesEveryOther(options, round, q);
      testing::ShapedSource source(file);
      const auto expected = Oracle(query, file, CodecShift);
      found += !expected.empty() && expected.front() == SimilarMark;
      ASSERT_EQ(Events(query, source, options), expected) << "round " << round << " query [" << query << "]";
      // Each record test alone, its words pending as the search leaves them, against the rule.
      const Readings read = QueryReadings(query), pending = QueryReadings(query, Deferred::Yes);
      const Stored stored(pending);
      SimilarWords similar(stored.stored, file, MaxRecordSize);
      TypoWords typo(stored.stored, file, MaxRecordSize);
      for (const std::string& entry : entries) {
        const std::string stored = EncodeWord(entry, CodecShift);
        if (similar.HasLead()) {
          ASSERT_EQ(similar.Holds(stored, false), testing::HoldsInReadings(entry, read)) << query << " / " << entry;
        }
        if (typo.HasLead()) {
          ASSERT_EQ(typo.Holds(stored), testing::HoldsWithTypos(entry, read)) << query << " / " << entry;
        }
      }
    }
  }
  EXPECT_GT(found, 80);  // the pending words were reached often
}

TEST_F(SimilarEntries, SinkAnswersHoldDuringTheSecondPass) {
  // A sink that answers one way, counting the reads it is told of.
  enum class Answer { TakesNoSimilar, ThrowsAtTheMark, StopsAfterOne, ThrowsAtARecord };
  struct Answering : EventSink {
    explicit Answering(Answer a) : answer(a) {}
    Answer answer;
    int reads = 0;
    bool TakesSimilar() const override { return answer != Answer::TakesNoSimilar; }
    SinkReply Progress() override {
      ++reads;
      return SinkReply::GoOn;
    }
    void BeginSimilar() override {
      if (answer == Answer::ThrowsAtTheMark) throw std::runtime_error("no similar entries here");
      EventSink::BeginSimilar();
    }
    SinkReply Record(const FoundRecord& found) override {
      EventSink::Record(found);
      if (answer == Answer::ThrowsAtARecord) throw std::runtime_error("sink failed");
      return answer == Answer::StopsAfterOne ? SinkReply::Stop : SinkReply::GoOn;
    }
  };
  const std::string mark(SimilarMark);
  const SearchOptions small{.blockSize = 8, .readSize = 8};
  const struct {
    Answer answer;
    std::string query;
    SearchOptions options;
    bool throws;
    std::vector<std::string> events;
    int reads;  // the reads the sink is told of, or -1 for any
  } cases[] = {
      // No similar entries taken: the exact pass's reads only, and the head's read at an
      // offset that the shift is told from.
      {Answer::TakesNoSimilar, Cp("тошеров"), small, false, {}, static_cast<int>(file_.size() / 8) + 2},
      // A throw from BeginSimilar leaves the search with it, before any similar entry.
      {Answer::ThrowsAtTheMark, Cp("тошеров"), {}, true, {}, -1},
      // Stop after the first similar entry: no second one.
      {Answer::StopsAfterOne, "Yo'l", small, false, {mark, entries_[0]}, -1},
      // A throw from the sink during the second pass leaves the search with it.
      {Answer::ThrowsAtARecord, Cp("тошеров"), small, true, {mark, entries_[0]}, -1},
  };
  for (const auto& c : cases) {
    testing::ShapedSource source(file_);
    Answering sink(c.answer);
    if (c.throws) {
      EXPECT_THROW(SearchSource(c.query, source, "velmorin.tel", sink, c.options), std::runtime_error) << c.query;
    } else {
      SearchSource(c.query, source, "velmorin.tel", sink, c.options);
    }
    EXPECT_EQ(sink.events, c.events) << c.query;
    if (c.reads >= 0) {
      EXPECT_EQ(sink.reads, c.reads) << c.query;
    }
  }
}

TEST_F(SimilarEntries, ASourceThatCannotStartOverGetsNoSecondPass) {
  testing::ShapedSource source(file_, {.rewinds = false});
  EXPECT_EQ(Events(Cp("тошеров"), source), std::vector<std::string>{});
}

// The file layer starts a regular file over; a pipe cannot, so it gets the exact search only.
TEST_F(SimilarEntries, AFileStartsOverAndAPipeDoesNot) {
  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  testing::WriteFile(path, file_);
  {
    EventSink sink;
    SearchDirectory(Cp("тошеров"), path, sink, {.blockSize = 16, .readSize = 32});
    EXPECT_EQ(sink.events, (std::vector<std::string>{std::string(SimilarMark), entries_[0]}));
  }
  const std::string pipe = dir / "pipe";
  std::thread writer;
  ASSERT_NO_FATAL_FAILURE(WriteThroughPipe(pipe, file_, writer));
  EventSink sink;
  SearchDirectory(Cp("тошеров"), pipe, sink);
  writer.join();
  EXPECT_EQ(sink.events, std::vector<std::string>{});
}

TEST_F(SimilarEntries, AFunctionSinkGetsNoSimilarEntries) {
  testing::TempDir dir;
  testing::WriteFile(dir / "velmorin.tel", file_);
  EXPECT_EQ(testing::Collect(Cp("тошеров"), dir / "velmorin.tel"), std::vector<std::string>{});
}

TEST_F(SimilarEntries, FindToolListsThemOnlyWhenAsked) {
  testing::TempDir dir;
  const std::string path = dir / "velmorin.tel";
  testing::WriteFile(path, file_);
  const auto run = [&](std::vector<std::string> args) {
    const testing::ToolRun r =
        testing::RunTool([&](std::FILE* out, std::FILE* err) { return RunFind(args, out, err, false); });
    return std::tuple(r.status, r.out, r.err);
  };
  const std::string note = "velmorin-find: no entry holds the words as typed; similar entries follow\n";
  const std::string toshyorov = "436-90-89 ТОШЁРОВ РУСТАМ ЯНГИ ЙЎЛ 104-57\n";
  EXPECT_EQ(run({"--file", path, "Toshyorov"}), std::tuple(1, std::string(), std::string()));
  EXPECT_EQ(run({"--file", path, "-s", "Toshyorov"}), std::tuple(0, toshyorov, note));
  EXPECT_EQ(run({"--file", path, "--similar", "--count", "тошеров"}), std::tuple(0, std::string("1\n"), note));
  EXPECT_EQ(run({"--file", path, "-s", "йўл"}), std::tuple(0, toshyorov, std::string()));  // found as typed
  const std::string none = "velmorin-find: no entry holds the words as typed, nor a similar one\n";
  EXPECT_EQ(run({"--file", path, "-s", "Pakhtakor"}), std::tuple(1, std::string(), none));
  EXPECT_EQ(run({"--file", path, "-s", "пахтакор"}), std::tuple(1, std::string(), none));      // nor with a typo
  EXPECT_EQ(run({"--file", path, "-s", "пах"}), std::tuple(1, std::string(), std::string()));  // nothing else to seek
  EXPECT_EQ(run({"--file", path, "Pakhtakor"}), std::tuple(1, std::string(), std::string()));
  // Through a pipe the file cannot be read again: one line says so.
  const std::string pipe = dir / "pipe";
  std::thread writer;
  ASSERT_NO_FATAL_FAILURE(WriteThroughPipe(pipe, file_, writer));
  const auto piped = run({"--file", pipe, "-s", "Toshyorov"});
  writer.join();
  EXPECT_EQ(piped, std::tuple(1, std::string(),
                              std::string("velmorin-find: no entry holds the words as typed; similar entries need a "
                                          "file, not a pipe\n")));
}

}  // namespace
}  // namespace velmorin

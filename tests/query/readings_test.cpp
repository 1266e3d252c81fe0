// Readings of a query and the similar-entry matcher, case tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "directory/text/codepage.h"
#include "directory/query/readings.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::Cp;
std::string Show(std::string_view cp) { return Cp1251ToUtf8(cp); }

// The readings of a one-word query, as the window would pass it.
std::vector<std::string> TextsOf(const char* utf8) {
  const Readings readings = QueryReadings(QueryFromUtf8(utf8));
  EXPECT_EQ(readings.size(), 1u) << utf8;
  return readings.empty() ? std::vector<std::string>{} : readings.front().texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string ShowAll(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += Show(t) + " ";
  return out;
}

TEST(Readings, QueryWordsAndNumbers) {
  const struct {
    std::string query;
    std::vector<std::string> words;  // a word's literal, or "#" and a number's digits
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {" a  b ", {"A", "B"}},
      {"8985049", {"#8985049"}},
      {"+998 71 898 50 49", {"#998718985049"}},
      {"(71) 898-50-49", {"#718985049"}},
      {"898.50.49", {"#8985049"}},
      {"898 50 49", {"#8985049"}},
      {"тошёров 898-50-49", {Cp("ТОШЁРОВ"), "#8985049"}},
      {"898-50-49 x", {"#8985049", "X"}},
      {"тошёров 898 50 49", {Cp("ТОШЁРОВ"), "898", "50", "49"}},  // each piece too short
      {"12-34", {"12-34"}},                                          // four digits: a word
      {"12345", {"#12345"}},
      {"1234x5", {"1234X5"}},
      {"898/50/49", {"898/50/49"}},
      {std::string(64, '7'), {"#" + std::string(64, '7')}},
      {std::string(65, '7'), {std::string(65, '7')}},  // no phone has that many digits
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& word : QueryReadings(QueryFromUtf8(c.query))) {
      got.push_back(word.digits.empty() ? word.texts.front() : "#" + word.digits);
      EXPECT_TRUE(word.digits.empty() != word.texts.empty()) << Show(c.query);
    }
    EXPECT_EQ(got, c.words) << Show(c.query);
  }
}

TEST(Readings, LatinScript) {
  const struct {
    const char* latin;
    std::vector<const char*> cyrillic;  // each must be among the readings
  } cases[] = {
      // Uzbek Latin, the demo directory's names and streets.
      {"Toshyorov", {"ТОШЁРОВ"}},
      {"Norboev", {"НОРБОЕВ", "НОРБОЭВ"}},
      {"Norboyev", {"НОРБОЕВ"}},
      {"Boyev", {"БОЕВ", "БОЙЕВ"}},
      {"yo'l", {"ЙЎЛ"}},
      {"yo‘l", {"ЙЎЛ"}},
      {"yo’l", {"ЙЎЛ"}},
      {"yoʻl", {"ЙЎЛ"}},
      {"yoʼl", {"ЙЎЛ"}},
      {"yo`l", {"ЙЎЛ"}},
      {"yul", {"ЙЎЛ", "ЙУЛ"}},
      {"Jo'ra", {"ЖЎРА"}},
      {"G'ayrat", {"ГАЙРАТ"}},
      {"Ulug‘bek", {"УЛУГБЕК"}},
      {"Shahlo", {"ШАХЛО"}},
      {"Chinnigul", {"ЧИННИГУЛ"}},
      {"ko'chasi", {"КЎЧАСИ"}},
      {"Bog'ishamol", {"БОГИШАМОЛ"}},
      {"Oqsaroy", {"ОКСАРОЙ"}},
      {"Navbahor", {"НАВБАХОР"}},
      {"Mehnat", {"МЕХНАТ"}},
      {"Yangi", {"ЯНГИ"}},
      {"Tong", {"ТОНГ"}},
      {"Yorqin", {"ЁРКИН"}},
      {"Yulduz", {"ЮЛДУЗ"}},
      {"Saida", {"САИДА"}},
      {"Soatov", {"СОАТОВ"}},
      {"Eshboev", {"ЭШБОЕВ"}},
      {"Erkin", {"ЭРКИН", "ЕРКИН"}},
      {"Xurshid", {"ХУРШИД"}},
      {"ma'no", {"МАЪНО"}},
      {"Yunusobod-2", {"ЮНУСОБОД-2"}},
      // Common Latin spellings of Russian names.
      {"Khurshid", {"ХУРШИД"}},
      {"Zhukov", {"ЖУКОВ"}},
      {"Tsoy", {"ЦОЙ"}},
      {"Baxtshoev", {"БАХТШОЕВ"}},
      {"Shchukin", {"ЩУКИН"}},
      {"ishchi", {"ИШЧИ"}},
      {"Mariia", {"МАРИЯ"}},
      {"Iuldash", {"ЮЛДАШ"}},
      {"Rybakov", {"РЫБАКОВ"}},
      {"Yevgeniy", {"ЕВГЕНИЙ"}},
      {"Potemkin", {"ПОТЁМКИН"}},
      {"Elena", {"ЕЛЕНА"}},
  };
  for (const auto& c : cases) {
    const auto texts = TextsOf(c.latin);
    ASSERT_FALSE(texts.empty()) << c.latin;
    EXPECT_EQ(texts.front(), UpperCase(QueryFromUtf8(c.latin))) << "the literal word comes first";
    for (const char* cyrillic : c.cyrillic) {
      EXPECT_TRUE(Holds(texts, Cp(cyrillic))) << c.latin << " -> " << cyrillic << ": " << ShowAll(texts);
    }
  }
}

// Spellings people write, each with the entry it must find: the romanisations of Russian
// names (passport, BGN/PCGN, GOST, German and Polish), Uzbek Latin without its apostrophes or
// with the acute accent for one, the soft sign left out or typed as an apostrophe, and words
// cut by a full stop.
TEST(Similar, RealLifeSpellings) {
  const struct {
    const char* typed;
    const char* entry;
  } cases[] = {
      {"Cvetkov", "ЦВЕТКОВ"},        {"Tsvetkov", "ЦВЕТКОВ"},     {"Kuznecov", "КУЗНЕЦОВ"},
      {"Kuznetsov", "КУЗНЕЦОВ"},     {"Kuzneczov", "КУЗНЕЦОВ"},   {"Zajceva", "ЗАЙЦЕВА"},
      {"Zaytseva", "ЗАЙЦЕВА"},       {"Zaitseva", "ЗАЙЦЕВА"},     {"Jakovleva", "ЯКОВЛЕВА"},
      {"Yakovleva", "ЯКОВЛЕВА"},     {"Iakovleva", "ЯКОВЛЕВА"},   {"Judin", "ЮДИН"},
      {"Yudin", "ЮДИН"},             {"Iudin", "ЮДИН"},           {"Julia", "ЮЛИЯ"},
      {"Yulia", "ЮЛИЯ"},             {"Yuliya", "ЮЛИЯ"},          {"Iuliia", "ЮЛИЯ"},
      {"Sergei", "СЕРГЕЙ"},          {"Sergey", "СЕРГЕЙ"},        {"Sergej", "СЕРГЕЙ"},
      {"Nikolai", "НИКОЛАЙ"},        {"Nikolaj", "НИКОЛАЙ"},      {"Andrei", "АНДРЕЙ"},
      {"Aleksei", "АЛЕКСЕЙ"},        {"Alexey", "АЛЕКСЕЙ"},       {"Tsoi", "ЦОЙ"},
      {"Dmitrii", "ДМИТРИЙ"},        {"Dmitry", "ДМИТРИЙ"},       {"Dmitriy", "ДМИТРИЙ"},
      {"Novyy", "НОВЫЙ"},            {"Novy", "НОВЫЙ"},           {"Gorky", "ГОРЬКИЙ"},
      {"Elvira", "ЭЛЬВИРА"},         {"El'vira", "ЭЛЬВИРА"},      {"Olga", "ОЛЬГА"},
      {"Vasilyev", "ВАСИЛЬЕВ"},      {"Vasiliev", "ВАСИЛЬЕВ"},    {"Vasilev", "ВАСИЛЬЕВ"},
      {"Vasil'ev", "ВАСИЛЬЕВ"},      {"Wasiliew", "ВАСИЛЬЕВ"},    {"Ignatyev", "ИГНАТЬЕВ"},
      {"Ignat'ev", "ИГНАТЬЕВ"},      {"Ignat`ev", "ИГНАТЬЕВ"},    {"Ignatev", "ИГНАТЬЕВ"},
      {"Gor'kogo", "ГОРЬКОГО"},      {"Gor’kogo", "ГОРЬКОГО"},    {"Solovyov", "СОЛОВЬЁВ"},
      {"Natalia", "НАТАЛЬЯ"},        {"Natalya", "НАТАЛЬЯ"},      {"Tatiana", "ТАТЬЯНА"},
      {"Daria", "ДАРЬЯ"},            {"Podyachev", "ПОДЪЯЧЕВ"},   {"Ob\"ekt", "ОБЪЕКТ"},
      {"Shchukin", "ЩУКИН"},         {"Shhukin", "ЩУКИН"},        {"Jelena", "ЕЛЕНА"},
      {"Yelena", "ЕЛЕНА"},           {"Evgenii", "ЕВГЕНИЙ"},      {"Mikhail", "МИХАИЛ"},
      {"Orolov", "ЎРОЛОВ"},          {"Ozbekiston", "ЎЗБЕКИСТОН"}, {"Otkir", "ЎТКИР"},
      {"O´tkir", "ЎТКИР"},           {"G´oyipov", "ГОЙИПОВ"},     {"Goyipov", "ГОЙИПОВ"},
      {"Gʻoyipov", "ГОЙИПОВ"},       {"Dostlik", "ДЎСТЛИК"},      {"Ulugbek", "УЛУГБЕК"},
      {"васил'ев", "ВАСИЛЬЕВ"},      {"василев", "ВАСИЛЬЕВ"},     {"элвира", "ЭЛЬВИРА"},
      {"об'ект", "ОБЪЕКТ"},          {"обект", "ОБЪЕКТ"},         {"соловев", "СОЛОВЬЁВ"},
      {"kv. 12", "КВ. 12"},          {"kv.12", "КВ. 12"},         {"d.10", "Д. 10"},
      {"ul. Pushkina", "УЛ. ПУШКИНА"}, {"кв.12", "КВ 12"},         {"Pushkina ul.", "УЛ ПУШКИНА"},
  };
  for (const auto& c : cases) {
    const std::string entry = "898-50-49 " + Cp(c.entry) + " 5-12";
    const Readings readings = QueryReadings(QueryFromUtf8(c.typed));
    EXPECT_TRUE(HasOtherReadings(readings)) << c.typed;
    EXPECT_TRUE(IsSimilar(entry, readings)) << c.typed << " -> " << c.entry << ": "
                                            << (readings.empty() ? "" : ShowAll(readings.front().texts));
  }
}

TEST(Readings, LatinChoicesThatAreNotMade) {
  const struct {
    const char* latin;
    const char* cyrillic;  // must not be among the readings
  } cases[] = {
      {"Mehnat", "МЭХНАТ"},      // after a consonant E is Е only
      {"Toshyorov", "ТОСХЁРОВ"}, // digraphs first: SH is never S, H
      {"yo'l", "ЁЪЛ"},          // O' before YO
  };
  for (const auto& c : cases) {
    const auto texts = TextsOf(c.latin);
    EXPECT_FALSE(Holds(texts, Cp(c.cyrillic))) << c.latin << ": " << ShowAll(texts);
  }
  // C and W have no Uzbek letter: they read as Russian names spell them, and as keys.
  EXPECT_EQ(TextsOf("wc"), (std::vector<std::string>{"WC", Cp("ВЦ"), Cp("ЦС")}));
}

TEST(Readings, InterchangeableLetters) {
  const struct {
    const char* typed;
    std::vector<const char*> readings;  // exactly, in order
  } cases[] = {
      {"тошеров", {"ТОШЕРОВ", "ТОШЁРОВ"}},
      {"йул", {"ЙУЛ", "ЙЎЛ"}},
      {"кучаси", {"КУЧАСИ", "КЎЧАСИ"}},
      {"КЕЧУВ", {"КЕЧУВ", "КЕЧЎВ", "КЁЧУВ", "КЁЧЎВ"}},
      // One way only: what the directory writes stays as typed.
      {"тошёров", {"ТОШЁРОВ"}},
      {"йўл", {"ЙЎЛ"}},
      {"қулов", {"КУЛОВ", "КЎЛОВ"}},  // the existing fold stays
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const char* r : c.readings) expected.push_back(Cp(r));
    EXPECT_EQ(TextsOf(c.typed), expected) << c.typed << ": " << ShowAll(TextsOf(c.typed));
  }
}

TEST(Readings, KeyboardLayout) {
  const struct {
    const char* typed;
    const char* meant;
  } cases[] = {
      {"qek", "ЙЎЛ"},           // йул typed on the Latin layout, then У may be Ў
      {"nji`hjd", "ТОШЁРОВ"},
      {"NJI~HJD", "ТОШЁРОВ"},   // shifted
      {"ntvbh", "ТЕМИР"},
      {"[ehibl", "ХУРШИД"},
      {"{EHIBL", "ХУРШИД"},
      {"'i,jtd", "ЭШБОЕВ"},
      {"\"I<JTD", "ЭШБОЕВ"},
      {";jhf", "ЖОРА"},
      {":FCEH", "ЖАСУР"},
      {"j]tv", "ОЪЕМ"},
      {"ext,f", "УЧЕБА"},
      {"eybdthcbntn", "УНИВЕРСИТЕТ"},
      {"vfhbz-2", "МАРИЯ-2"},
  };
  for (const auto& c : cases) {
    const auto texts = TextsOf(c.typed);
    EXPECT_TRUE(Holds(texts, Cp(c.meant))) << c.typed << " -> " << c.meant << ": " << ShowAll(texts);
  }
}

TEST(Readings, WhenASecondSearchCanHelp) {
  const struct {
    std::string query;
    bool other;
  } cases[] = {
      {"", false},
      {QueryFromUtf8("ТОШЁРОВ ЙЎЛ"), false},
      {"123", false},
      {"12-34", false},
      {QueryFromUtf8("йул"), true},
      {QueryFromUtf8("ТОШЁРОВ йул"), true},
      {"8985049", true},
      {"abc", true},
      {QueryFromUtf8("X日"), false},
      {QueryFromUtf8("йул X日"), false},  // one word matches nothing, so the query cannot
      {"A\x05" "B", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasOtherReadings(QueryReadings(c.query)), c.other) << Show(c.query);
  }
}

TEST(Readings, CapKeepsTheFewestSecondChoices) {
  // Seven letters that may each be another: 128 spellings, the cap keeps 32 of them.
  const auto texts = TextsOf("ееееуее");
  ASSERT_EQ(texts.size(), MaxReadings);
  EXPECT_EQ(texts.front(), Cp("ЕЕЕЕУЕЕ"));
  for (std::size_t i = 0; i < 7; ++i) {  // every reading with one letter changed is kept
    std::string one = Cp("ЕЕЕЕУЕЕ");
    one[i] = i == 4 ? Cp("Ў")[0] : Cp("Ё")[0];
    EXPECT_TRUE(Holds(texts, one)) << i;
  }
  // Long ambiguous words stay bounded, with no reading twice.
  for (const char* word : {"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "yoyoyoyoyoyoyoyoyoyoyoyo", "ааааааааа"}) {
    auto all = TextsOf(word);
    EXPECT_LE(all.size(), MaxReadings) << word;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << word;
  }
}

TEST(Readings, LongWordsKeepOnlyTheirLiteral) {
  const std::string longest(MaxReadWordSize, 'E');
  EXPECT_GT(QueryReadings(longest).front().texts.size(), 1u);
  const std::string longer(MaxReadWordSize + 1, 'E');
  EXPECT_EQ(QueryReadings(longer).front().texts, std::vector<std::string>{longer});
  const std::string pasted(1 << 20, 'E');  // no blank to split it: must neither recurse nor explode
  EXPECT_EQ(QueryReadings(pasted).front().texts.size(), 1u);
  EXPECT_FALSE(HasOtherReadings(QueryReadings(pasted)));
}

TEST(Readings, UzbekApostrophesReachTheCodePage) {
  // ʻ and ʼ are not in the code page; they arrive as its ‘ and ’, not as the unmappable mark.
  EXPECT_EQ(QueryFromUtf8("oʻ oʼ"), "o\x91 o\x92");
  EXPECT_EQ(Utf8ToCp1251("ʻʼ"), "\x91\x92");
}

TEST(Readings, MarkStaysIntact) {
  const std::string query = QueryFromUtf8("yul日");
  const Readings readings = QueryReadings(query);
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings.front().texts, std::vector<std::string>{UpperCase(query)});
}

TEST(Similar, TelephoneNumbers) {
  const std::string entry = Cp("898-50-49 ТОШЁРОВ АЗИЗ ЯНГИ ЙЎЛ 5-12");
  const struct {
    std::string record;
    const char* query;
    bool similar;
  } cases[] = {
      {entry, "8985049", true},
      {entry, "+998 71 898 50 49", true},
      {entry, "+998 (71) 898-50-49", true},
      {entry, "(71) 898-50-49", true},
      {entry, "898.50.49", true},
      {entry, "898 50 49", true},
      {entry, "98504", true},               // part of a number
      {entry, "8985048", false},
      {entry, "+998 71 898 50 48", false},
      {entry, "99871898504", false},        // neither holds the other nor ends with it
      {entry, "89850490", false},
      {entry, "4951250", false},            // not across words
      {Cp("ТЕЛ.898-50-49"), "8985049", true},
      {"(71) 898-50-49", "718985049", true},
      {"71 898 50 49", "998718985049", true},  // single blanks between digit groups
      {"898  50-49", "8985049", false},         // two blanks end a number
      {"898-50 - 49", "8985049", true},
      {"898-50-4 9", "8985049", true},
      {"898-50-49", "998718985049", true},  // ends with the entry's seven digits
      {"98-50-49", "998718985049", true},   // six are enough
      {"8-50-49", "998718985049", false},   // five are not
      {"898-50-49", "12345", false},
      {"", "12345", false},
  };
  for (const auto& c : cases) {
    const Readings readings = QueryReadings(c.query);
    ASSERT_EQ(readings.size(), 1u) << c.query;
    ASSERT_FALSE(readings.front().digits.empty()) << c.query;
    EXPECT_EQ(IsSimilar(c.record, readings), c.similar) << Show(c.record) << " / " << c.query;
  }
}

// The obvious reading of the number rule: drop the joiners and the single blanks inside
// numbers, split at everything else, and test each number's digits as strings.
// 0: no match; 1: a number holds the digits; 2: the digits only end with a number.
int OracleNumberMatch(std::string_view record, const std::string& digits) {
  const auto joiner = [](char c) { return std::string_view("-.()").find(c) != std::string_view::npos; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string joined;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const bool inner = record[i] == ' ' && i + 1 < record.size() && (digit(record[i + 1]) || joiner(record[i + 1]));
    if (!joiner(record[i]) && !inner) joined += record[i];
  }
  std::string number;
  int match = 0;
  for (std::size_t i = 0; i <= joined.size(); ++i) {
    if (i < joined.size() && digit(joined[i])) {
      number += joined[i];
      continue;
    }
    if (number.find(digits) != std::string::npos) return 1;
    if (number.size() >= MinNumberTail && digits.size() >= number.size() &&
        digits.compare(digits.size() - number.size(), number.size(), number) == 0) {
      match = 2;
    }
    number.clear();
  }
  return match;
}

TEST(Similar, NumberMatcherAgainstOracle) {
  std::mt19937 random(20261221);
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  constexpr std::string_view Alphabet = "0120120120123456789---..() ()   AZ";
  int found = 0, tails = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string record;
    for (std::size_t n = below(round % 10 == 0 ? 200 : 40); n > 0; --n) record += Alphabet[below(Alphabet.size())];
    std::string digits;
    const std::size_t length = round % 50 == 0 ? MaxNumberDigits : MinNumberDigits + below(10);
    for (std::size_t n = 0; n < length; ++n) digits += static_cast<char>('0' + below(round % 3 == 0 ? 3 : 10));
    if (round % 4 == 0) {  // often a piece of the record's own digits, so that matches occur
      std::string own;
      for (char c : record) {
        if (c >= '0' && c <= '9') own += c;
      }
      if (own.size() >= MinNumberDigits) {
        const std::size_t from = below(own.size() - MinNumberDigits + 1);
        digits = own.substr(from, MinNumberDigits + below(own.size() - from - MinNumberDigits + 1));
        digits = digits.substr(0, MaxNumberDigits);
      }
    }
    const Readings readings = QueryReadings(digits);
    ASSERT_EQ(readings.size(), 1u);
    const int match = OracleNumberMatch(record, digits);
    ASSERT_EQ(IsSimilar(record, readings), match != 0) << '[' << record << "] " << digits;
    found += match != 0;
    tails += match == 2;
    if (const auto span = FindNumber(record, readings.front())) {
      EXPECT_TRUE(record[span->first] >= '0' && record[span->first] <= '9');
      EXPECT_TRUE(record[span->first + span->second - 1] >= '0' && record[span->first + span->second - 1] <= '9');
      EXPECT_NE(OracleNumberMatch(record.substr(span->first, span->second), digits), 0);
    }
  }
  EXPECT_GT(found, 2000);  // both answers, and both ways of matching, were well tried
  EXPECT_GT(tails, 50);
}

TEST(Similar, WordsAndNumbersTogether) {
  const std::string entry = Cp("898-50-49 ТОШЁРОВ АЗИЗ ЯНГИ ЙЎЛ 5-12");
  const struct {
    const char* query;
    bool similar;
  } cases[] = {
      {"toshyorov yul", true},
      {"тошеров азиз", true},
      {"тошеров 898-50-49", true},
      {"Toshyorov 8985049", true},
      {"тошеров 8985048", false},
      {"тошеров ботир", false},
      {"nji`hjd qek", true},
      {"тош", true},
      {"ТОШЕР", true},
      {"тош日", false},
      {"азиз", true},  // the literal is a reading too
      {"ёш", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSimilar(entry, QueryReadings(QueryFromUtf8(c.query))), c.similar) << c.query;
  }
  EXPECT_FALSE(IsSimilar(entry, QueryReadings("  ")));  // a blank query finds nothing
  // A word with the mark matches nothing, even a line that holds the mark.
  const std::string marked = QueryFromUtf8("X日");
  EXPECT_FALSE(IsSimilar(marked, QueryReadings(marked)));
  EXPECT_TRUE(MatchSpans(marked, QueryReadings(marked)).empty());
}

TEST(Similar, MatchSpans) {
  const std::string line = Cp("898-50-49 ТОШЁРОВ АЗИЗ ЯНГИ ЙЎЛ 5-12");
  const struct {
    const char* query;
    std::vector<Span> spans;
  } cases[] = {
      {"toshyorov 8985049", {{0, 9}, {10, 7}}},
      {"+998 71 898 50 49", {{0, 9}}},
      {"тош шёр", {{10, 5}}},          // overlapping matches merge
      {"йул", {{28, 3}}},
      {"и", {{20, 1}, {26, 1}}},       // every occurrence
      {"ботир", {}},
      {"12345", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSpans(line, QueryReadings(QueryFromUtf8(c.query))), c.spans) << c.query;
  }
}

}  // namespace
}  // namespace velmorin

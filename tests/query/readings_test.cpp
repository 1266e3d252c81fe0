// Readings of a query and the similar-entry matcher, case tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/query/readings.h"
#include "directory/query/spans.h"
#include "directory/query/telephone_numbers.h"
#include "directory/query/typos.h"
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
      {"898\t50\u00A049\r\n", {"#8985049"}},  // pasted: any blank parts a number's groups
      {"тошёров\t898-50-49", {Cp("ТОШЁРОВ"), "#8985049"}},
      {"тошёров 898-50-49", {Cp("ТОШЁРОВ"), "#8985049"}},
      {"898-50-49 x", {"#8985049", "X"}},
      {"тошёров 898 50 49", {Cp("ТОШЁРОВ"), "898", "50", "49"}},  // each piece too short
      {"12-34", {"12-34"}},                                       // four digits: a word
      {"12345", {"#12345"}},
      {"1234x5", {"1234X5"}},
      {"898/50/49", {"898/50/49"}},
      {std::string(64, '7'), {"#" + std::string(64, '7')}},
      {std::string(65, '7'), {std::string(65, '7')}},  // no phone has that many digits
      // An amount typed as such is its digits as typed, never a telephone number.
      {"3127128 сўм", {"3127128", Cp("СЎМ")}},
      {"3127128 SO'M", {"3127128", "SO'M"}},
      {"ПЕТРОВ 312-71-28 руб.", {Cp("ПЕТРОВ"), "312-71-28", Cp("РУБ")}},
      {"3127128,50 сум", {"3127128,50", Cp("СУМ")}},
      {"3127128 сумма", {"#3127128", Cp("СУММА")}},  // no currency word: a number
      {"3127128 x сўм", {"#3127128", "X", Cp("СЎМ")}},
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
      // clang-format off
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
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string entry = "898-50-49 " + Cp(c.entry) + " 5-12";
    const Readings readings = QueryReadings(QueryFromUtf8(c.typed));
    EXPECT_TRUE(HasOtherReadings(readings, CodecShift)) << c.typed;
    EXPECT_TRUE(IsSimilar(entry, readings))
        << c.typed << " -> " << c.entry << ": " << (readings.empty() ? "" : ShowAll(readings.front().texts));
  }
}

TEST(Similar, OneTypo) {
  const struct {
    const char* typed;
    const char* text;
    bool found;
  } cases[] = {
      // clang-format off
      {"ОВЧИНИКОВА", "ОВЧИННИКОВА", true},   // a letter missing
      {"ОВЧИННИККОВА", "ОВЧИННИКОВА", true}, // a letter doubled
      {"ОВЧИННИКОВФ", "ОВЧИННИКОВА", true},  // a neighbouring key
      {"ОВЧИННИКВОА", "ОВЧИННИКОВА", true},  // two neighbours swapped
      {"ВОЧИННИКОВА", "ОВЧИННИКОВА", true},  // at the start
      {"ОВЧИННИКОВАЯ", "ОВЧИННИКОВА", true}, // one extra at the end
      {"ОВЧИНИКОВФ", "ОВЧИННИКОВА", false},  // two typos
      {"ОВЧНИКОВА", "ОВЧИННИКОВА", false},   // two letters missing
      {"ТОШЁРОВ", "ТОШЕРОВ", true},
      {"ТОШЕР", "ТОШЁР", true},
      {"АБВГД", "АБВ", false},
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string typed = Cp(c.typed), text = "898-50-49 " + Cp(c.text) + " 5-12";
    const auto span = FindWithTypo(text, typed);
    EXPECT_EQ(span.has_value(), c.found) << c.typed << " in " << c.text;
    if (span) {
      EXPECT_TRUE(WithinOneEdit(typed, text.substr(span->first, span->second))) << c.typed;
    }
  }
  // Highlighted where it stands with the typo, when no reading stands there as typed.
  EXPECT_EQ(MatchSpans(Cp("ОВЧИННИКОВА АННА"), QueryReadings(QueryFromUtf8("овчиникова"))),
            (std::vector<Span>{{0, 11}}));
}

// The lead's test of the three window lengths at once against the one-edit test of each,
// over random texts of few letters (so edits and swaps are common), windows cut short too.
TEST(Similar, OneEditWindowsAgainstEachLength) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 200000; ++round) {
    const std::size_t n = 5 + random() % 5;
    std::string pattern, text;
    for (std::size_t i = 0; i < n; ++i) pattern += static_cast<char>('A' + random() % 3);
    text = pattern;
    // Up to two random edits of the pattern, then bytes on either side.
    for (int e = static_cast<int>(random() % 3); e > 0; --e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, static_cast<char>('A' + random() % 3)); break;
        case 2: text[at] = static_cast<char>('A' + random() % 3); break;
        default:
          if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
      }
    }
    const std::string before(random() % 3, 'B'), after(random() % 3, 'C');
    const std::string whole = before + text + after;
    const std::size_t from = before.size(), to = before.size() + text.size();
    const std::size_t availFrom = std::min(whole.size() - from, n - 2 + random() % 5);
    const std::size_t availTo = std::min(to, n - 2 + random() % 5);
    bool fromExpected = false, toExpected = false;
    for (std::size_t size : {n - 1, n, n + 1}) {
      if (size <= availFrom)
        fromExpected = fromExpected || WithinOneEdit(pattern, std::string_view(whole).substr(from, size));
      if (size <= availTo)
        toExpected = toExpected || WithinOneEdit(pattern, std::string_view(whole).substr(to - size, size));
    }
    ASSERT_EQ(OneEditFrom(pattern, whole.data() + from, availFrom), fromExpected)
        << pattern << " " << whole << " " << from;
    ASSERT_EQ(OneEditTo(pattern, whole.data() + to, availTo), toExpected) << pattern << " " << whole << " " << to;
  }
}

TEST(Readings, LatinChoicesThatAreNotMade) {
  const struct {
    const char* latin;
    const char* cyrillic;  // must not be among the readings
  } cases[] = {
      {"Mehnat", "МЭХНАТ"},       // after a consonant E is Е only
      {"Toshyorov", "ТОСХЁРОВ"},  // digraphs first: SH is never S, H
      {"yo'l", "ЁЪЛ"},            // O' before YO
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
      // clang-format off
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
      // clang-format on
  };
  for (const auto& c : cases) {
    const auto texts = TextsOf(c.typed);
    EXPECT_TRUE(Holds(texts, Cp(c.meant))) << c.typed << " -> " << c.meant << ": " << ShowAll(texts);
  }
}

TEST(Readings, WhenASecondSearchCanHelp) {
  // shift is the file's: a word holding it is in no record of that file, a word holding
  // another control byte may be.
  const struct {
    std::string query;
    bool other;
    unsigned char shift = CodecShift;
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
      // clang-format off
      {"A\x05" "B", false},
      {QueryFromUtf8("йул A\x05" "B"), false},
      {QueryFromUtf8("йул A\x05" "B"), true, 0x01},
      {QueryFromUtf8("йул A\x01" "B"), false, 0x01},
      {QueryFromUtf8("йул A\x01" "B"), true},
      // clang-format on
      {QueryFromUtf8("йу\x05л"), false},
      {QueryFromUtf8("йу\x05л"), true, 0x1F},  // its readings keep the byte: ЙЎ\x05Л
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasOtherReadings(QueryReadings(c.query), c.shift), c.other) << Show(c.query) << " shift " << +c.shift;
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
  EXPECT_FALSE(HasOtherReadings(QueryReadings(pasted), CodecShift));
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

TEST(ReadingsSimilar, TelephoneNumbers) {
  const std::string entry = Cp("898-50-49 ТОШЁРОВ АЗИЗ ЯНГИ ЙЎЛ 5-12");
  const std::string flat = Cp("КАРИМОВ А. КВ. 12 345-67-89"), house = Cp("Д. 10 (71) 212-34-56");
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
      {entry, "89850", true},   // whole groups of it
      {entry, "98504", false},  // part of a number, not of its groups
      {entry, "8985048", false},
      {entry, "+998 71 898 50 48", false},
      {entry, "99871898504", false},
      {entry, "89850490", false},
      {entry, "4951250", false},  // not across words
      {Cp("ТЕЛ.898-50-49"), "8985049", true},
      {"(71) 898-50-49", "718985049", true},
      {"(71) 898-50-49", "728985049", false},  // another area code
      {"71 898 50 49", "998718985049", true},
      {"898-50-49", "998718985049", true},  // ends with the entry's local number
      {"898-50-49", "128985049", true},     // any area code where the entry has none
      {"898-50-49", "1238985049", false},   // but digits that are no area code
      {"98-50-49", "998718985049", false},  // six digits are no local number
      {"898-50-49", "12345", false},
      {"", "12345", false},
      // A house or flat number, a postcode or an amount never joins the telephone number.
      {flat, "1234567", false},
      {flat, "234-56-78", false},
      {flat, "+998 71 345 67 89", true},
      {flat, "(71) 345-67-89", true},
      {flat, "12345", false},
      {Cp("ТОШКЕНТ 100011 НАВОИЙ КЎЧАСИ 5 244-55-66"), "+998 71 210 00 11", false},
      {Cp("ТОШКЕНТ 100011 НАВОИЙ КЎЧАСИ 5 244-55-66"), "100011", false},
      {Cp("ЭРГАШЕВ 1 200 000 СЎМ 233-44-55"), "+998 71 120 00 00", false},
      {Cp("ЭРГАШЕВ 1 200 000 СЎМ 233-44-55"), "1200000", false},
      {house, "+998 71 212 34 56", true},
      {house, "10712123456", false},
      {Cp("Д. 8 (71) 212-34-56"), "8712123456", true},  // 8 and 71: the trunk and the area
      {"8-371-222-33-44", "+998 71 222 33 44", true},
      {"8-371-222-33-44", "83712223344", true},
      {"8-371-222-33-44", "+998 72 222 33 44", false},
      {"8 (371) 222-33-44", "(71) 222-33-44", true},
      // An amount: digits before a currency word, after a blank or none, in either case.
      {Cp("ПЕТРОВ 3127128 СЎМ"), "3127128", false},
      {Cp("ПЕТРОВ 3127128 СЎМ"), "312-71-28", false},
      {Cp("ПЕТРОВ 3127128 СЎМ"), "+998 71 312 71 28", false},
      {Cp("ПЕТРОВ 3127128 СЎМ"), "(71) 312-71-28", false},
      {Cp("ПЕТРОВ 3127128 СЎМ"), "31271", false},
      {Cp("ПЕТРОВ 3127128сўм"), "3127128", false},
      {Cp("ПЕТРОВ 3127128 сум."), "3127128", false},
      {"3127128 SO'M", "3127128", false},
      {"3127128 so`m", "3127128", false},
      {"3127128 Sum", "3127128", false},
      {Cp("3127128 РУБ"), "3127128", false},
      {Cp("312-71-28 СЎМ"), "3127128", false},
      {Cp("3127128,50 СЎМ"), "3127128", false},
      {Cp("312-71-28 СУМБУЛ"), "3127128", true},  // a name, not the currency word
      {Cp("3127128  СЎМ"), "3127128", true},      // two blanks: not directly followed
      {Cp("ПЕТРОВ 8-371-312-71-24 5000 СЎМ"), "+998 71 312 71 24", true},
      {Cp("3127128 СЎМ 3127128"), "3127128", true},
      {"123  45  67", "1234567", true},                      // any run of blanks counts as one
      {Cp("КЎЧАСИ 118-37 71-101-70-21"), "1183771", false},  // joined alike all through
      {"1234567", "123-45-67", true},
      {"123-4567", "1234567", true},
      {"123 4567 89", "1234567", true},
  };
  for (const auto& c : cases) {
    const Readings readings = QueryReadings(c.query);
    ASSERT_EQ(readings.size(), 1u) << c.query;
    ASSERT_FALSE(readings.front().digits.empty()) << c.query;
    EXPECT_EQ(IsSimilar(c.record, readings), c.similar) << Show(c.record) << " / " << c.query;
  }
  EXPECT_EQ(MatchSpans(house, QueryReadings("+998 71 212 34 56")), (std::vector<Span>{{7, 13}}));  // 71) 212-34-56
  EXPECT_EQ(MatchSpans(flat, QueryReadings("1234567")), std::vector<Span>{});
}

// An entry with its telephone number in one of the shapes it takes here, and house, flat and
// street numbers, a postcode or an amount beside it; what the number is made of, as written.
struct NumberedEntry {
  std::string text;
  std::string local;                // the 7 digits of the local number
  std::string area;                 // 2 digits, or empty
  std::vector<std::string> groups;  // the number's digit groups in order, a whole 7 as 3-2-2
};

NumberedEntry RandomNumberedEntry(std::mt19937& random) {
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const auto digitsOf = [&](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('0' + below(random() % 4 == 0 ? 3 : 10));
    return out;
  };
  NumberedEntry e;
  e.local = digitsOf(7);
  const std::string a = e.local.substr(0, 3), b = e.local.substr(3, 2), c = e.local.substr(5, 2);
  std::string number;
  // clang-format off
  switch (below(6)) {
    case 0: number = a + "-" + b + "-" + c; e.groups = {a, b, c}; break;
    case 1: number = a + " " + b + " " + c; e.groups = {a, b, c}; break;
    case 2: number = a + "  " + b + "   " + c; e.groups = {a, b, c}; break;
    case 3: number = e.local; e.groups = {a, b, c}; break;
    case 4: number = a + "-" + e.local.substr(3); e.groups = {a, e.local.substr(3)}; break;
    default: number = a + "." + b + "." + c; e.groups = {a, b, c}; break;
  }
  // clang-format on
  const std::string area = random() % 3 == 0 ? "71" : digitsOf(2);
  std::vector<std::string> before;
  // clang-format off
  switch (below(8)) {
    case 0: number = "(" + area + ") " + number; before = {area}; break;
    case 1: number = area + "-" + number; before = {area}; break;
    case 2: number = "+998 " + area + " " + number; before = {"998", area}; break;
    case 3: number = "998 (" + area + ") " + number; before = {"998", area}; break;
    case 4: number = "8-3" + area + "-" + number; before = {"8", "3" + area}; break;
    case 5: number = "8 (3" + area + ") " + number; before = {"8", "3" + area}; break;
    default: break;  // no area code
  }
  // clang-format on
  if (!before.empty()) e.area = area;
  e.groups.insert(e.groups.begin(), before.begin(), before.end());
  // Numbers that are no telephone numbers, each after a word, so none joins another.
  const auto house = [&] { return std::to_string(1 + below(120)); };
  const std::function<std::string()> pieces[] = {
      [&] { return Cp("Д. ") + house(); },
      [&] { return Cp("КВ. ") + std::to_string(1 + below(300)); },
      [&] { return Cp("КЎЧАСИ ") + house() + "-" + std::to_string(1 + below(99)); },
      [&] { return Cp("ТОШКЕНТ 1") + digitsOf(5); },
      [&] { return Cp("НАВОИЙ ") + house(); },
      [&] {
        std::string amount = std::to_string(1 + below(999));
        for (std::size_t n = below(3); n > 0; --n) amount += " " + digitsOf(3);
        return Cp("ЭРГАШЕВ ") + amount + Cp(" СЎМ");
      },
      [&] {  // an amount of a local number's length, its currency word in one of its forms
        static const char* const Currencies[] = {"СЎМ",   " СЎМ",  " сўм", " СУМ", "сум",
                                                 " SO'M", " so’m", " SUM", " РУБ"};
        return Cp("ТЎЛОВ ") + digitsOf(below(2) ? 7 : 5 + below(4)) + Cp(Currencies[below(std::size(Currencies))]);
      },
  };
  std::vector<std::string> parts = {number};
  for (std::size_t n = below(4); n > 0; --n)
    parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(below(parts.size() + 1)),
                 pieces[below(std::size(pieces))]());
  for (const auto& part : parts) e.text += (e.text.empty() ? "" : " ") + part;
  return e;
}

// The rule on what the entry is made of, with no parsing of its text: the typed number's last
// 7 digits are its local number and the digits before them an area code that agrees, or all
// its digits are a run of its groups.
bool OracleFinds(const NumberedEntry& e, const std::string& typed) {
  if (typed.size() >= 7 && typed.compare(typed.size() - 7, 7, e.local) == 0) {
    const std::string prefix = typed.substr(0, typed.size() - 7);
    std::string area;
    if (prefix.size() == 2) area = prefix;
    if (prefix.size() == 5 && prefix.starts_with("998")) area = prefix.substr(3);
    if (prefix.size() == 3 && (prefix[0] == '8' || prefix[0] == '3')) area = prefix.substr(1);
    if (prefix.size() == 4 && prefix.starts_with("83")) area = prefix.substr(2);
    if (prefix.empty() || (!area.empty() && (e.area.empty() || area == e.area))) return true;
  }
  for (std::size_t a = 0; a < e.groups.size(); ++a) {
    std::string run;
    for (std::size_t b = a; b < e.groups.size(); ++b) {
      if ((run += e.groups[b]) == typed) return true;
    }
  }
  return false;
}

TEST(ReadingsSimilar, NumberMatcherAgainstOracle) {
  std::mt19937 random(20261221);
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int found = 0, falsePositives = 0, misses = 0, bait = 0;
  for (int round = 0; round < 20000; ++round) {
    const NumberedEntry e = RandomNumberedEntry(random);
    std::string all;  // every digit of the entry, in order: what a number joined across blanks would see
    for (char c : e.text) {
      if (c >= '0' && c <= '9') all += c;
    }
    std::vector<std::string> typed;
    const std::string area = below(2) ? e.area : "7" + std::to_string(below(10));
    typed.push_back(e.local);
    typed.push_back(area + e.local);
    typed.push_back("998" + area + e.local);
    typed.push_back("83" + area + e.local);
    const std::size_t from = below(e.groups.size());
    std::string run;
    for (std::size_t b = from; b < e.groups.size() && b < from + 1 + below(4); ++b) run += e.groups[b];
    typed.push_back(run);
    for (int n = 0; n < 4; ++n) {  // the entry's digits taken across what parts them
      const std::size_t length = MinNumberDigits + below(8);
      if (all.size() >= length) typed.push_back(all.substr(below(all.size() - length + 1), length));
    }
    std::string noise;
    for (std::size_t n = MinNumberDigits + below(8); n > 0; --n) noise += static_cast<char>('0' + below(10));
    typed.push_back(noise);
    for (std::string& t : typed) {
      if (t.size() < MinNumberDigits) continue;
      if (below(2)) {  // typed with joiners
        std::string joined;
        for (char c : t) joined += std::string(1, c) + (below(3) == 0 ? "-" : below(2) ? " " : "");
        t = joined;
      }
      const Readings readings = QueryReadings(t);
      ASSERT_EQ(readings.size(), 1u) << t;
      if (readings.front().digits.empty()) continue;
      const bool expected = OracleFinds(e, readings.front().digits);
      const bool got = FindNumber(e.text, readings.front()).has_value();
      falsePositives += got && !expected;
      misses += expected && !got;
      found += expected;
      bait += !expected && e.text.find_first_of("0123456789") != std::string::npos;
      EXPECT_EQ(got, expected) << Show(e.text) << " / " << t;
      if (const auto span = FindNumber(e.text, readings.front())) {
        EXPECT_TRUE(e.text[span->first] >= '0' && e.text[span->first] <= '9');
        EXPECT_TRUE(e.text[span->first + span->second - 1] >= '0' && e.text[span->first + span->second - 1] <= '9');
      }
    }
  }
  EXPECT_EQ(falsePositives, 0);
  EXPECT_EQ(misses, 0);
  EXPECT_GT(found, 40000);  // both answers were well tried
  EXPECT_GT(bait, 40000);
  std::printf("number matcher: %d found, %d not, %d false positives\n", found, bait, falsePositives);
}

TEST(ReadingsSimilar, WordsAndNumbersTogether) {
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

TEST(ReadingsSimilar, MatchSpans) {
  const std::string line = Cp("898-50-49 ТОШЁРОВ АЗИЗ ЯНГИ ЙЎЛ 5-12");
  const struct {
    const char* query;
    std::vector<Span> spans;
  } cases[] = {
      {"toshyorov 8985049", {{0, 9}, {10, 7}}},
      {"+998 71 898 50 49", {{0, 9}}},
      {"тош шёр", {{10, 5}}},  // overlapping matches merge
      {"йул", {{28, 3}}},
      {"и", {{20, 1}, {26, 1}}},  // every occurrence
      {"ботир", {}},
      {"12345", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchSpans(line, QueryReadings(QueryFromUtf8(c.query))), c.spans) << c.query;
  }
}

}  // namespace
}  // namespace velmorin

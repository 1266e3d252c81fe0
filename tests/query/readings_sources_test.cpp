// Readings checked against independent sources: the XKB keyboard layouts the system ships,
// and ICU's Uzbek Latin <-> Cyrillic transforms over the demo directory's words.
#include <gtest/gtest.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "directory/text/codepage.h"
#include "directory/query/keyboard.h"
#include "directory/query/readings.h"
#include "tools/demo.h"

namespace velmorin {
namespace {

constexpr const char* XkbSymbols = "/usr/share/X11/xkb/symbols/";
constexpr const char* KeysymHeader = "/usr/include/X11/keysymdef.h";

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path << " (scripts/deps.sh installs it)";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keysym name -> Unicode, from the comments of the X11 keysym header: lines such as
// "#define XK_Cyrillic_a 0x06c1  /* U+0430 CYRILLIC SMALL LETTER A */".
std::map<std::string, char32_t> KeysymCharacters() {
  std::map<std::string, char32_t> out;
  std::istringstream text(ReadText(KeysymHeader));
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("#define XK_")) continue;
    const std::size_t nameEnd = line.find_first_of(" \t", 11);
    const std::size_t comment = line.find("/*", nameEnd);
    if (nameEnd == std::string::npos || comment == std::string::npos) continue;
    const std::size_t code = line.find_first_not_of(" (", comment + 2);
    if (code == std::string::npos || line.compare(code, 2, "U+") != 0) continue;
    out.emplace(line.substr(11, nameEnd - 11), static_cast<char32_t>(std::stoul(line.substr(code + 2), nullptr, 16)));
  }
  return out;
}

// Key name -> its keysyms by level, from one xkb_symbols section of a symbols file.
using KeyMap = std::map<std::string, std::vector<std::string>>;
void AddSection(const std::string& file, const std::string& section, KeyMap& keys) {
  const std::string text = ReadText(std::string(XkbSymbols) + file);
  const std::size_t start = text.find("xkb_symbols \"" + section + "\"");
  ASSERT_NE(start, std::string::npos) << file << "(" << section << ")";
  const std::string body = text.substr(start, text.find("\n};", start) - start);
  // Each "key <NAME> { [ sym, sym, ... ] ...".
  const auto skipBlanks = [&](std::size_t at) { return std::min(body.find_first_not_of(" \t\n", at), body.size()); };
  for (std::size_t at = body.find("key"); at != std::string::npos; at = body.find("key", at + 3)) {
    std::size_t p = skipBlanks(at + 3);
    if (p >= body.size() || body[p] != '<') continue;
    const std::size_t nameEnd = body.find('>', p);
    if (nameEnd == std::string::npos) break;
    const std::string name = body.substr(p + 1, nameEnd - p - 1);
    p = skipBlanks(nameEnd + 1);
    if (p >= body.size() || body[p] != '{') continue;
    p = skipBlanks(p + 1);
    if (p >= body.size() || body[p] != '[') continue;
    const std::size_t listEnd = body.find(']', p);
    if (listEnd == std::string::npos) break;
    std::vector<std::string> levels;
    std::stringstream list(body.substr(p + 1, listEnd - p - 1));
    for (std::string sym; std::getline(list, sym, ',');) {
      sym.erase(0, sym.find_first_not_of(" \t"));
      sym.erase(sym.find_last_not_of(" \t") + 1);
      levels.push_back(sym);
    }
    keys[name] = levels;
  }
}

TEST(ReadingsSources, KeyboardMapMatchesXkb) {
  const auto chars = KeysymCharacters();
  const auto charOf = [&](const std::string& sym) -> char32_t {
    if (sym.size() == 5 && sym[0] == 'U') return static_cast<char32_t>(std::stoul(sym.substr(1), nullptr, 16));
    const auto it = chars.find(sym);
    return it == chars.end() ? 0 : it->second;
  };
  KeyMap us, ru;
  AddSection("us", "basic", us);
  AddSection("ru", "common", ru);
  AddSection("ru", "winkeys", ru);  // the default Russian layout: common, then its own keys
  int compared = 0;
  for (const auto& [key, levels] : us) {
    const auto other = ru.find(key);
    ASSERT_NE(other, ru.end()) << key;
    for (std::size_t level = 0; level < 2 && level < levels.size(); ++level) {
      const char32_t latin = charOf(levels[level]);
      const char32_t russian = charOf(other->second.at(level));
      ASSERT_TRUE(latin > 0x20 && latin < 0x7F) << key << " " << levels[level];
      const auto byte = ByteOf(russian);
      ASSERT_TRUE(byte) << key << " " << other->second.at(level);
      EXPECT_EQ(RussianKeyFor(static_cast<char>(latin)), static_cast<char>(UpperByte(*byte)))
          << key << ": " << levels[level] << " -> " << other->second.at(level);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 94);  // every printable ASCII character but the blank
  EXPECT_EQ(RussianKeyFor('\xC0'), 0) << "a byte on no key";
}

// The demo directory's words, each once: names, streets, surnames as the directory holds them.
std::vector<std::string> DemoWords() {
  std::set<std::string> words;
  DemoEntries(3000, [&](std::string_view entry) {
    for (const auto& word : QueryReadings(entry)) {
      if (word.digits.empty() && std::none_of(word.texts.front().begin(), word.texts.front().end(),
                                              [](char c) { return c >= '0' && c <= '9'; })) {
        words.insert(word.texts.front());
      }
    }
  });
  return {words.begin(), words.end()};
}

std::unique_ptr<icu::Transliterator> Transform(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(
      icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  EXPECT_TRUE(U_SUCCESS(status) && t) << id << ": " << u_errorName(status);
  return t;
}

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool AmongReadings(const std::string& query, const std::string& cyrillic, std::string& shown) {
  const Readings readings = QueryReadings(query);
  if (readings.size() != 1) return false;
  const auto& texts = readings.front().texts;
  for (const auto& t : texts) shown += Cp1251ToUtf8(t) + " ";
  return std::find(texts.begin(), texts.end(), cyrillic) != texts.end();
}

// ICU spells a directory word in Uzbek Latin (with the ʻ apostrophe); the readings of that
// spelling, and of it with every other form of the apostrophe or with none, hold the word.
TEST(ReadingsSources, IcuLatinSpellingsReadBack) {
  const auto toLatin = Transform("uz_Cyrl-uz_Latn");
  ASSERT_TRUE(toLatin);
  const auto words = DemoWords();
  ASSERT_GT(words.size(), 400u);
  for (const auto& word : words) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(Cp1251ToUtf8(word));
    toLatin->transliterate(text);
    const std::string latin = Utf8(text);
    for (const char* apostrophe : {"ʻ", "'", "‘", "’", "ʼ", "`", "´", ""}) {
      std::string typed = latin;
      for (std::size_t at = typed.find("ʻ"); at != std::string::npos; at = typed.find("ʻ", at + 1)) {
        typed.replace(at, std::string_view("ʻ").size(), apostrophe);
      }
      std::string shown;
      EXPECT_TRUE(AmongReadings(QueryFromUtf8(typed), word, shown))
          << Cp1251ToUtf8(word) << " <- " << typed << ": " << shown;
      if (latin.find("ʻ") == std::string::npos) break;
    }
  }
}

// ICU's own reading of those Latin spellings is among ours, after the one way it differs from
// the directory: it writes Э for a non-initial E (НОРБОЭВ, ТЭМИР) where the directory writes Е.
// Spellings with YOʻ are left out: ICU reads them as Ё and an apostrophe, not Й and Ў.
TEST(ReadingsSources, IcuCyrillicAmongReadings) {
  const auto toLatin = Transform("uz_Cyrl-uz_Latn");
  const auto toCyrillic = Transform("uz_Latn-uz_Cyrl");
  ASSERT_TRUE(toLatin && toCyrillic);
  int compared = 0;
  for (const auto& word : DemoWords()) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(Cp1251ToUtf8(word));
    toLatin->transliterate(text);
    text.toLower();
    const std::string latin = Utf8(text);
    if (latin.find("yoʻ") != std::string::npos) continue;
    toCyrillic->transliterate(text);
    text.toUpper();
    text.findAndReplace(1, text.length() - 1, u"Э", u"Е");
    const auto cyrillic = Utf8ToCp1251(Utf8(text));
    ASSERT_TRUE(cyrillic) << Utf8(text);
    std::string shown;
    EXPECT_TRUE(AmongReadings(QueryFromUtf8(latin), *cyrillic, shown))
        << latin << " -> " << Utf8(text) << ": " << shown;
    ++compared;
  }
  EXPECT_GT(compared, 300);
}

// Russian names and streets as the city's directory writes them.
constexpr const char* RussianWords[] = {
    "ЦВЕТКОВ",     "КУЗНЕЦОВ",    "ЗАЙЦЕВА",      "ЯКОВЛЕВА", "ЮДИН",      "ЮЛИЯ",      "СЕРГЕЙ",   "НИКОЛАЙ",
    "АНДРЕЙ",      "АЛЕКСЕЙ",     "ЦОЙ",          "ДМИТРИЙ",  "ЭЛЬВИРА",   "ВАСИЛЬЕВ",  "ИГНАТЬЕВ", "ГОРЬКОГО",
    "СОЛОВЬЁВ",    "НАТАЛЬЯ",     "ТАТЬЯНА",      "ДАРЬЯ",    "ОЛЬГА",     "ПОДЪЯЧЕВ",  "ОБЪЕКТ",   "ЩУКИН",
    "ЕЛЕНА",       "ЕВГЕНИЙ",     "МИХАИЛ",       "НОВЫЙ",    "ГОРЬКИЙ",   "ЖУКОВ",     "ХРУЩЁВ",   "ЧЕРНЫШЁВ",
    "ЁЛКИН",       "МАЙЯ",        "ЭДУАРД",       "ЮРЬЕВ",    "ГРИГОРЬЕВ", "ВЯЧЕСЛАВ",  "ЛЮДМИЛА",  "ФЁДОРОВ",
    "ПУШКИНА",     "ЛЕНИНА",      "КРАСНЫЙ",      "БОЛЬШАЯ",  "ИЛЬИЧА",    "КОЛЬЦЕВАЯ", "ПОБЕДЫ",   "ЗЕЛЁНАЯ",
    "ЧАЙКОВСКОГО", "МАЯКОВСКОГО", "ДОСТОЕВСКОГО", "ШЕВЧЕНКО", "АЛЕКСАНДР", "ЕКАТЕРИНА", "АРТЁМ",
};

// ICU's BGN/PCGN romanisation of each word, as a keyboard types it (ʹ ʺ as ' ", ë as e or
// yo, the separating dot left out), is read back to the word; and so is the passport style
// that leaves the signs out.
TEST(ReadingsSources, IcuBgnSpellingsReadBack) {
  const auto toLatin = Transform("Russian-Latin/BGN");
  ASSERT_TRUE(toLatin);
  const auto replaceAll = [](std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  for (const char* word : RussianWords) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    toLatin->transliterate(text);
    const std::string bgn = replaceAll(Utf8(text), "·", "");
    const auto cyrillic = Utf8ToCp1251(word);
    ASSERT_TRUE(cyrillic) << word;
    for (const auto& [sign, yo] : {std::pair{"'", "e"}, {"ʹ", "yo"}, {"", "e"}}) {
      std::string typed = replaceAll(replaceAll(bgn, "ʹ", sign), "ʺ", *sign ? "\"" : "");
      typed = replaceAll(replaceAll(typed, "YË", std::string_view(yo) == "e" ? "YE" : "YO"), "Ë", yo);
      std::string shown;
      EXPECT_TRUE(AmongReadings(QueryFromUtf8(typed), *cyrillic, shown)) << word << " <- " << typed << ": " << shown;
    }
  }
}

}  // namespace
}  // namespace velmorin

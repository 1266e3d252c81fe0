#include "directory/query/readings.h"

#include <algorithm>
#include <unordered_set>

#include "directory/text/codepage.h"
#include "directory/query/keyboard.h"
#include "directory/query/prepared_query.h"
#include "directory/query/query_words.h"
#include "directory/query/telephone_numbers.h"
#include "directory/query/typos.h"

namespace velmorin {
namespace {

// A word's readings are built as a row of slots, one per letter or letter group of the word,
// each with its choices (the likeliest first); a reading takes one choice from every slot.
using Slots = std::vector<std::vector<std::string>>;

// MaxReadings = 32: each reading costs the scan one more substring test per candidate record,
// so its time grows with their number. 32 holds every choice of a word with five two-way
// ambiguities, more than a name or a street of the directory has; a word with more keeps the
// readings with the fewest second choices, the likeliest ones.

std::string Cp(std::string_view utf8) { return *Utf8ToCp1251(utf8); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsApostrophe(char c) { return Apostrophes.find(c) != std::string_view::npos; }
// A sign typed in place of Ь or Ъ: an apostrophe, or the double quote some write for Ъ.
bool IsSign(char c) { return IsApostrophe(c) || c == '"'; }
bool IsLatinLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLatinVowel(char c) { return std::string_view("AEIOU").find(c) != std::string_view::npos; }
bool IsLatinConsonant(char c) { return IsLatinLetter(c) && !IsLatinVowel(c) && c != 'Y'; }

// Latin letter groups and their Cyrillic readings (the likeliest first), longer groups first
// so digraphs win; ' in a group stands for any form of the apostrophe. Together: Uzbek Latin
// (official and without its apostrophes: O for Ў), the Russian passport style (IA, IU), the
// romanisations of Russian names (TS, C, CZ, SHH, Y'), and the German and Polish J (Й, and
// Я Ю Е Ё before a vowel). E, I, Y, L and the signs are read apart, since they depend on their
// neighbours. YO' and TSH make O' and SH win where a word joins Y and O' (YO'L) or T and SH
// (BAXTSHOEV). NG needs no group: N and G already read НГ.
struct LatinRule {
  std::string_view latin;
  std::vector<std::string> cyrillic;
  char iotated;  // the Cyrillic vowel the group writes with a sound Й before it, or 0
};
const std::vector<LatinRule>& LatinRules() {
  struct Utf8Rule {
    std::string_view latin, readings, iotated;  // readings: blank-separated
  };
  static constexpr Utf8Rule Utf8Rules[] = {
      {"SHCH", "Щ ШЧ", ""},   {"YO'", "ЙЎ", ""},   {"JO'", "ЖЎ", ""},   {"TSH", "ТШ ЦХ", ""},
      {"SHH", "Щ ШХ", ""},    {"SH", "Ш", ""},     {"CH", "Ч", ""},     {"KH", "Х КХ", ""},
      {"ZH", "Ж ЗХ", ""},     {"TS", "Ц ТС", ""},  {"CZ", "Ц Ч", ""},   {"YO", "Ё ЙО ЙЎ", "Ё"},
      {"YU", "Ю ЙУ", "Ю"},    {"YA", "Я ЙА", "Я"}, {"YE", "Е ЙЕ", "Е"}, {"JO", "ЖО ЖЎ Ё ЙО", "Ё"},
      {"JU", "ЖУ Ю", "Ю"},    {"JA", "ЖА Я", "Я"}, {"JE", "ЖЕ Е", "Е"}, {"IA", "ИА Я ИЯ", "Я"},
      {"IU", "ИУ Ю ИЮ", "Ю"}, {"IE", "ИЕ", "Е"},   {"O'", "Ў", ""},     {"G'", "Г", ""},
      {"Y'", "Ы", ""},        {"A", "А", ""},      {"B", "Б", ""},      {"C", "Ц", ""},
      {"D", "Д", ""},         {"F", "Ф", ""},      {"G", "Г", ""},      {"H", "Х", ""},
      {"I", "И", ""},         {"J", "Ж Й", ""},    {"K", "К", ""},      {"L", "Л", ""},
      {"M", "М", ""},         {"N", "Н", ""},      {"O", "О Ў", ""},    {"P", "П", ""},
      {"Q", "К", ""},         {"R", "Р", ""},      {"S", "С", ""},      {"T", "Т", ""},
      {"U", "У", ""},         {"V", "В", ""},      {"W", "В", ""},      {"X", "Х КС", ""},
      {"Z", "З", ""},
  };
  static const std::vector<LatinRule> rules = [] {
    std::vector<LatinRule> out;
    for (const auto& rule : Utf8Rules) {
      LatinRule& r = out.emplace_back(LatinRule{rule.latin, {}, rule.iotated.empty() ? '\0' : Cp(rule.iotated)[0]});
      for (std::size_t at = 0; at < rule.readings.size();) {
        const std::size_t end = std::min(rule.readings.find(' ', at), rule.readings.size());
        r.cyrillic.push_back(Cp(rule.readings.substr(at, end - at)));
        at = end + 1;
      }
    }
    return out;
  }();
  return rules;
}

bool GroupAt(std::string_view word, std::size_t at, std::string_view group) {
  if (word.size() - at < group.size()) return false;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const char c = word[at + i];
    if (group[i] == '\'' ? !IsApostrophe(c) : c != group[i]) return false;
  }
  return true;
}

// Whether the word's letters end at i: the word ends, or a hyphen or a digit follows.
bool LettersEndAt(std::string_view word, std::size_t i) { return i == word.size() || !IsLatinLetter(word[i]); }

// A word of Latin letters (digits, hyphens and apostrophes allowed) read in Cyrillic.
std::optional<Slots> LatinSlots(std::string_view word) {
  bool letter = false;
  for (char c : word) {
    if (IsLatinLetter(c)) {
      letter = true;
    } else if (!IsDigit(c) && c != '-' && !IsSign(c)) {
      return std::nullopt;
    }
  }
  if (!letter) return std::nullopt;
  static const std::string E = Cp("Е"), Ee = Cp("Э"), I = Cp("И"), Short = Cp("Й"), Hard = Cp("Ы"), L = Cp("Л"),
                           R = Cp("Р"), Soft = Cp("Ь"), HardSign = Cp("Ъ");
  Slots slots;
  for (std::size_t i = 0; i < word.size();) {
    const char c = word[i];
    const char before = i > 0 ? word[i - 1] : '\0';
    if (IsDigit(c) || c == '-') {
      slots.push_back({std::string(1, c)});
      ++i;
    } else if (c == 'E') {
      // Uzbek writes Э at the start and after a vowel, the directory and Russian names Е. The
      // passport style leaves out the Ь of -ЬЕВ (VASILEV).
      const bool afterVowel = i > 0 && (IsLatinVowel(before) || (i > 1 && IsApostrophe(before) && word[i - 2] == 'O'));
      if (i == 0) {
        slots.push_back({Ee, E});
      } else if (afterVowel) {
        slots.push_back({E, Ee});
      } else if (IsLatinConsonant(before) && (word.substr(i + 1) == "V" || word.substr(i + 1) == "VA")) {
        slots.push_back({E, Soft + E, HardSign + E});
      } else {
        slots.push_back({E});
      }
      ++i;
    } else if (c == 'I' && i > 0 && IsLatinVowel(before) && !GroupAt(word, i, "IA") && !GroupAt(word, i, "IU")) {
      slots.push_back({I, Short});  // the passport's I for Й: SERGEI, NIKOLAI, DMITRII
      ++i;
    } else if (c == 'Y' && LettersEndAt(word, i + 1) && !GroupAt(word, i, "Y'")) {
      // At a word's end Y is Й after a vowel (SERGEY), and ИЙ or ЫЙ after a consonant (DMITRY).
      if (i > 0 && IsLatinConsonant(before)) {
        slots.push_back({Hard, I + Short, Hard + Short, Short});
      } else {
        slots.push_back({Short, Hard});
      }
      ++i;
    } else if (c == 'Y' && !GroupAt(word, i, "Y'") && !GroupAt(word, i, "YO") && !GroupAt(word, i, "YU") &&
               !GroupAt(word, i, "YA") && !GroupAt(word, i, "YE")) {
      slots.push_back({Short, Hard});
      ++i;
    } else if ((c == 'L' && i + 1 < word.size() && (IsLatinConsonant(word[i + 1]) || word[i + 1] == 'I')) ||
               GroupAt(word, i, "RK")) {
      // ЛЬ before a consonant or И and РЬК, their Ь often left out: ELVIRA, OLGA, ILICH, GORKOGO.
      const std::string& letter = c == 'L' ? L : R;
      slots.push_back({letter, letter + Soft});
      ++i;
    } else if (IsSign(c) && !(i > 0 && (before == 'O' || before == 'G'))) {
      slots.push_back({HardSign, Soft});  // Uzbek's ʼ is Ъ, a Russian name's ' is Ь: MA'NO, IGNAT'EV
      ++i;
    } else {
      const auto& rules = LatinRules();
      const auto rule =
          std::find_if(rules.begin(), rules.end(), [&](const LatinRule& r) { return GroupAt(word, i, r.latin); });
      if (rule == rules.end()) return std::nullopt;  // a letter the rules do not read
      std::vector<std::string> choices = rule->cyrillic;
      // After a consonant, Й before a vowel is mostly a Ь or Ъ before Е Ё Ю Я: VASILYEV, OB'YEKT.
      if (rule->iotated != 0 && i > 0 && IsLatinConsonant(before)) {
        choices.push_back(Soft + rule->iotated);
        choices.push_back(HardSign + rule->iotated);
      }
      slots.push_back(std::move(choices));
      i += rule->latin.size();
    }
  }
  return slots;
}


std::optional<Slots> KeyboardSlots(std::string_view word) {
  Slots slots;
  for (char c : word) {
    const char key = RussianKeyFor(c);
    if (key == 0) return std::nullopt;
    slots.push_back({std::string(1, key)});
  }
  return slots;
}

// The word as typed, and an entry's Ь or Ъ where a Cyrillic word may have left it out or
// typed an apostrophe: between a consonant and Е Ё Ю Я (ВАСИЛЕВ, ОБ'ЕКТ), in ЛЬ before a
// consonant (ЭЛВИРА) and in РЬК (ГОРКОГО).
Slots LiteralSlots(std::string_view word) {
  // Consonants that stand before Ь and Ъ: the usual ones, and those that end a prefix.
  static const std::string Soft = Cp("Ь"), Hard = Cp("Ъ"), Consonants = Cp("БВДЗЛМНПРСТФ"), BeforeHard = Cp("БВДЗНСТ"),
                           Iotated = Cp("ЕЁЮЯ"), L = Cp("Л"), AfterL = Cp("БВГДЖЗКМНПРСТФХЦЧШЩ"), R = Cp("Р"),
                           K = Cp("К");
  const auto consonant = [&](char c) { return Consonants.find(c) != std::string::npos; };
  Slots slots;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::string c(1, word[i]);
    const bool afterConsonant = i > 0 && consonant(word[i - 1]);
    const bool hard = i > 0 && BeforeHard.find(word[i - 1]) != std::string::npos;
    if (afterConsonant && Iotated.find(word[i]) != std::string::npos) {
      slots.push_back({c, Soft + c});
      if (hard) slots.back().push_back(Hard + c);
    } else if (afterConsonant && IsApostrophe(word[i])) {
      slots.push_back({c, Soft, Hard});
    } else if ((c == L && i + 1 < word.size() && AfterL.find(word[i + 1]) != std::string::npos) ||
               (c == R && i + 1 < word.size() && word[i + 1] == K[0])) {
      slots.push_back({c, c + Soft});
    } else {
      slots.push_back({c});
    }
  }
  return slots;
}

// Е may be Ё and У may be Ў, one way only: the directory writes Ё and Ў, a Russian keyboard
// has no Ў and people leave Ё out; a typed Ё or Ў already says what is meant.
void AddInterchangeable(Slots& slots) {
  static const std::string From = Cp("ЕУ"), To = Cp("ЁЎ");
  for (auto& choices : slots) {
    for (std::size_t n = choices.size(), i = 0; i < n; ++i) {
      std::vector<std::string> variants = {choices[i]};
      for (std::size_t at = 0; at < choices[i].size(); ++at) {
        const std::size_t which = From.find(choices[i][at]);
        if (which == std::string::npos) continue;
        for (std::size_t v = 0, m = variants.size(); v < m; ++v) {
          std::string swapped = variants[v];
          swapped[at] = To[which];
          variants.push_back(std::move(swapped));
        }
      }
      for (auto& v : variants) {
        if (std::find(choices.begin(), choices.end(), v) == choices.end()) choices.push_back(v);
      }
    }
  }
}

// Every reading that takes exactly k second choices from the slots at and after at.
void Spell(const Slots& slots, const std::vector<std::size_t>& ambiguousFrom, std::size_t at, std::size_t k,
           std::string& path, std::vector<std::string>& out) {
  if (out.size() >= MaxReadings) return;
  if (at == slots.size()) {
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    return;
  }
  const std::size_t keep = path.size();
  for (std::size_t i = 0; i < slots[at].size(); ++i) {
    const std::size_t cost = i == 0 ? 0 : 1;
    if (cost > k) break;
    if (k - cost > ambiguousFrom[at + 1]) continue;  // too few slots left to spend k on
    path += slots[at][i];
    Spell(slots, ambiguousFrom, at + 1, k - cost, path, out);
    path.resize(keep);
  }
}

// The readings the slots spell, those with fewer second choices first, at most MaxReadings.
std::vector<std::string> Spellings(const Slots& slots) {
  std::vector<std::size_t> ambiguousFrom(slots.size() + 1, 0);
  for (std::size_t i = slots.size(); i-- > 0;) {
    ambiguousFrom[i] = ambiguousFrom[i + 1] + (slots[i].size() > 1 ? 1 : 0);
  }
  std::vector<std::string> out;
  std::string path;
  for (std::size_t k = 0; k <= ambiguousFrom[0] && out.size() < MaxReadings; ++k) {
    Spell(slots, ambiguousFrom, 0, k, path, out);
  }
  return out;
}

// keys: whether the word may have been typed on the wrong layout.
WordReadings WordOf(std::string_view word, bool keys = true) {
  WordReadings result;
  // A word with the mark keeps only its literal, which matches nothing either. A control
  // byte, the file's shift among them, stays in every reading (they change only letters), so
  // the scan drops them all together whatever the file's shift. The length bound also bounds
  // the spelling's depth of recursion.
  if (word.find(UnmappableMark) != std::string_view::npos || word.size() > MaxReadWordSize) {
    result.texts = {std::string(word)};
    return result;
  }
  std::vector<std::vector<std::string>> lists;
  for (auto slots : {std::optional(LiteralSlots(word)), LatinSlots(word), keys ? KeyboardSlots(word) : std::nullopt}) {
    if (!slots) continue;
    AddInterchangeable(*slots);
    lists.push_back(Spellings(*slots));
  }
  // Taken in turns, so that one way of reading cannot crowd out the others' likeliest.
  for (std::size_t i = 0; result.texts.size() < MaxReadings; ++i) {
    bool any = false;
    for (const auto& list : lists) {
      if (i >= list.size()) continue;
      any = true;
      auto& texts = result.texts;
      if (texts.size() < MaxReadings && std::find(texts.begin(), texts.end(), list[i]) == texts.end()) {
        texts.push_back(list[i]);
      }
    }
    if (!any) break;
  }
  return result;
}

// The digits of text when it is a telephone number as people type it; empty otherwise.
std::string NumberDigits(std::string_view text, bool blanks) {
  std::string digits;
  for (char c : text) {
    if (IsDigit(c)) {
      digits += c;
    } else if (NumberJoiners.find(c) == std::string_view::npos && !(blanks && IsQueryBlank(c))) {
      return {};
    }
  }
  if (digits.size() < MinNumberDigits || digits.size() > MaxNumberDigits) return {};
  return digits;
}

WordReadings NumberOf(std::string digits) {
  WordReadings result;
  result.digits = std::move(digits);
  return result;
}

}  // namespace

WordReadings ReadWord(const WordReadings& word) {
  if (!word.pending) return word;
  WordReadings read = WordOf(word.texts.front(), word.keys);
  read.cut = word.cut;
  read.keys = word.keys;
  return read;
}

Readings QueryReadings(std::string_view query, Deferred deferred) {
  const std::string upper = UpperCase(query);
  return ReadingsOf(upper, SplitWords(upper), deferred);
}

Readings ReadingsOf(std::string_view upper, const std::vector<std::string>& pieces, Deferred deferred) {
  Readings words;
  // A whole query that is a number, blanks and all, is one number.
  if (std::string digits = NumberDigits(Trim(upper), true); !digits.empty()) {
    words.push_back(NumberOf(std::move(digits)));
    return words;
  }
  // A piece typed again asks for nothing more: read once, so a query of many words repeated
  // costs its distinct words (the amount's mark tells a number from the same digits as typed).
  std::unordered_set<std::string> seen;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const std::string& piece = pieces[p];
    // An amount typed as such (3127128 СЎМ) is no telephone number: its digits are read as typed.
    const bool amount = p + 1 < pieces.size() && CurrencyFollows(pieces[p + 1]);
    if (!seen.insert((amount ? '1' : '0') + piece).second) continue;
    if (std::string digits = NumberDigits(piece, false); !digits.empty() && !amount) {
      words.push_back(NumberOf(std::move(digits)));
      continue;
    }
    // A full stop ends a word as a blank does (КВ.12, KV. 12, D.10), since records write it
    // with a blank after, or none, or leave it out; but not between two Latin letters, where
    // it is the key that types Ю on the Latin layout (K.LVBKF).
    const auto cutAt = [&](std::size_t at) {
      const auto latin = [&](std::size_t i) { return i < piece.size() && IsLatinLetter(piece[i]); };
      return piece[at] == '.' && !(at > 0 && latin(at - 1) && latin(at + 1));
    };
    bool cut = false;
    for (std::size_t at = 0; at <= piece.size();) {
      std::size_t end = at;
      while (end < piece.size() && !cutAt(end)) ++end;
      cut = cut || end < piece.size();
      if (end > at) {
        const std::string_view part = std::string_view(piece).substr(at, end - at);
        // A full stop typed as such says the layout was the one meant: no reading by key.
        std::string digits = amount ? std::string() : NumberDigits(part, false);
        if (!digits.empty()) {
          words.push_back(NumberOf(std::move(digits)));
        } else if (deferred == Deferred::Yes) {
          WordReadings& word = words.emplace_back();
          word.texts = {std::string(part)};
          word.pending = true;
        } else {
          words.push_back(WordOf(part, !cut));
        }
        words.back().cut = cut;
        words.back().keys = !cut;
      }
      at = end + 1;
    }
  }
  return words;
}

bool MatchesNothing(std::string_view word, unsigned char shift) {
  return word.find(UnmappableMark) != std::string_view::npos ||
         word.find(static_cast<char>(shift)) != std::string_view::npos;
}

bool HasOtherReadings(const Readings& readings, unsigned char shift) {
  return HasOtherReadings(PreparedQuery(readings), shift);
}

bool IsSimilar(std::string_view record, const Readings& readings) {
  if (readings.empty()) return false;
  WordReadings read;  // a pending word, read
  for (const auto& given : readings) {
    if (given.pending) read = ReadWord(given);
    const WordReadings& word = given.pending ? read : given;
    if (!word.digits.empty()) {
      if (!FindNumber(record, word)) return false;
      continue;
    }
    if (word.texts.front().find(UnmappableMark) != std::string::npos) return false;
    const bool found = std::any_of(word.texts.begin(), word.texts.end(),
                                   [&](const std::string& t) { return record.find(t) != std::string_view::npos; });
    if (!found) return false;
  }
  return true;
}

}  // namespace velmorin

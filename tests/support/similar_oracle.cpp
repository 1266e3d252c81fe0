/*
 * Tells by plain string searches which lines a similar search should send. SimilarLines splits the
 * query into readings once, then decodes the file's records for a pass over those readings and,
 * only when that pass yields no line, decodes them again for a pass that forgives a typo. Both
 * passes seek texts in the display line itself, but numbers in the copy from WithoutAmounts, where
 * the digits of amounts are gone.
 */
#include "tests/support/similar_oracle.h"

#include <algorithm>

#include "directory/query/telephone_numbers.h"
#include "directory/scan/typo_words.h"
#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "tests/support/support.h"

namespace velmorin::testing {

// The letters tried come from text alone, since a spelling with a byte that text lacks can't occur
// in it. The word should be longer than one byte: leaving out the only letter of "A" gives an
// empty spelling, which is found in every text.
bool HoldsWithTypo(std::string_view text, const std::string& word) {
  if (text.find(word) != std::string_view::npos) return true;
  std::string letters(text);
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  const auto in = [&](const std::string& spelling) { return text.find(spelling) != std::string_view::npos; };
  for (std::size_t i = 0; i <= word.size(); ++i) {
    if (i < word.size() && in(word.substr(0, i) + word.substr(i + 1))) return true;
    if (i + 1 < word.size()) {
      std::string swapped = word;
      std::swap(swapped[i], swapped[i + 1]);
      if (in(swapped)) return true;
    }
    for (char c : letters) {
      if (in(word.substr(0, i) + c + word.substr(i))) return true;
      if (i < word.size() && in(word.substr(0, i) + c + word.substr(i + 1))) return true;
    }
  }
  return false;
}

// Length is counted in bytes, one to a character in the code page: "ЛОЛА" fails with four,
// "99-12-34" fails for want of a letter, and "КВ-12" passes.
bool TypoForgivenIn(const std::string& reading) {
  if (reading.size() < 5) return false;
  return reading.find_first_not_of("0123456789+-(). \t\n\r\xA0") != std::string::npos;
}

std::string WithoutAmounts(std::string_view display) {
  const auto isDigit = [&](std::size_t i) { return i < display.size() && display[i] >= '0' && display[i] <= '9'; };
  const auto isLetter = [&](std::size_t i) {
    const char32_t u = i < display.size() ? UnicodeOf(static_cast<unsigned char>(display[i])) : 0;
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x400 && u <= 0x4FF);
  };
  // Upper-cased, every apostrophe as ': what the currency words are compared with.
  std::string plain = UpperCase(display);
  // The length must stay as it is, because positions found in display are used in plain below.
  for (char& c : plain) {
    if (c == '`' || c == '\x91' || c == '\x92' || c == '\xB4') c = '\'';
  }
  static const std::string Currencies[] = {Cp("СЎМ"), Cp("СУМ"), "SO'M", "SUM", Cp("РУБ")};
  std::string out(display);
  for (std::size_t begin = 0; begin < display.size();) {
    if (!isDigit(begin)) {
      ++begin;
      continue;
    }
    std::size_t end = begin;
    while (isDigit(end)) ++end;
    std::size_t word = end;
    // Steps over a single blank, so "500  СУМ" with two keeps its digits.
    if (word < display.size() && std::string_view(" \t\n\r\xA0").find(display[word]) != std::string_view::npos) ++word;
    for (const std::string& currency : Currencies) {
      // The letter test leaves "5 SUMKA" alone, where K follows SUM; past the end of the line
      // isLetter is false.
      if (plain.compare(word, currency.size(), currency) != 0 || isLetter(word + currency.size())) continue;
      std::size_t from = begin;
      // In "3127128,50 СЎМ" the run 50 begins at 8, with a comma at 7 and a digit at 6, so from
      // walks back to 0 and the line becomes "#######,## СЎМ". Testing begin >= 2 first keeps
      // begin - 2 from wrapping.
      if (end - begin <= 2 && begin >= 2 && (display[begin - 1] == ',' || display[begin - 1] == '.') &&
          isDigit(begin - 2)) {
        for (from = begin - 1; from > 0 && isDigit(from - 1);) --from;  // the whole part before its fraction
      }
      for (std::size_t i = from; i < end; ++i) {
        if (isDigit(i)) out[i] = '#';
      }
    }
    begin = end;
  }
  return out;
}

bool HoldsWithTypos(std::string_view display, const Readings& readings) {
  const std::string numbers = WithoutAmounts(display);
  return std::all_of(readings.begin(), readings.end(), [&](const WordReadings& word) {
    // A word with digits is judged as a number alone and gets no typo.
    if (!word.digits.empty()) return FindNumber(numbers, word).has_value();
    const auto texts = TypoReadings(word);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return TypoForgivenIn(t) ? HoldsWithTypo(display, t) : display.find(t) != std::string_view::npos;
    });
  });
}

bool HoldsInReadings(std::string_view display, const Readings& readings) {
  const std::string numbers = WithoutAmounts(display);
  return !readings.empty() && std::all_of(readings.begin(), readings.end(), [&](const WordReadings& word) {
    if (!word.digits.empty()) return FindNumber(numbers, word).has_value();
    if (word.texts.front().find(UnmappableMark) != std::string::npos) return false;
    return std::any_of(word.texts.begin(), word.texts.end(),
                       [&](const std::string& t) { return display.find(t) != std::string_view::npos; });
  });
}

std::vector<std::string> SimilarLines(std::string_view query, std::string_view file, unsigned char shift) {
  const Readings readings = QueryReadings(query);
  std::vector<std::string> lines;
  for (const bool typos : {false, true}) {
    if (typos ? !MayHaveTypo(readings, shift) : !HasOtherReadings(readings, shift)) continue;
    // Bytes after the last separator are no finished record: "AB\0CD" yields only the first.
    for (std::size_t start = 0, end; (end = file.find('\0', start)) != std::string_view::npos; start = end + 1) {
      std::string display = DecodeRecord(file.substr(start, end - start), shift);
      if (typos ? HoldsWithTypos(display, readings) : HoldsInReadings(display, readings))
        lines.push_back(std::move(display));
    }
    if (!lines.empty()) break;
  }
  return lines;
}

}  // namespace velmorin::testing

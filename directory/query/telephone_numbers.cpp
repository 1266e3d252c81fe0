// Telephone numbers as telephone numbers: the shapes an entry's numbers take, and what a typed
// number must be of one of them.
#include "directory/query/telephone_numbers.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "directory/query/query_words.h"
#include "directory/text/codepage.h"

namespace velmorin {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code page's letters: the bytes that have a case.
bool IsLetter(unsigned char byte) {
  static const std::array<bool, 256> letters = [] {
    std::array<bool, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned char upper = UpperByte(static_cast<unsigned char>(b));
      if (upper != b) t[b] = t[upper] = true;
    }
    return t;
  }();
  return letters[byte];
}

// A run of digits in a display line: [begin, end).
struct DigitRun {
  std::size_t begin, end;
  bool amount;  // a currency word follows: never part of a telephone number
  std::size_t size() const { return end - begin; }
};

// One telephone number of a line, as the shapes numbers take here make it out.
struct Telephone {
  std::size_t first, last;  // runs[first..last] are its digit groups
  std::size_t local;        // the run its local number starts at
  std::string_view area;    // its area code, 2 digits of the text, or empty
};

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// The local number's groups: 3-2-2, 3-4 or 7 digits, joined by hyphens, dots or blanks, the
// same all through (118-37 71-101-70-21 is a house and flat, then a number); how many runs it
// takes from at, or 0.
std::size_t LocalAt(std::string_view text, const std::vector<DigitRun>& runs, std::size_t at) {
  const auto gapAfter = [&](std::size_t i) { return text.substr(runs[i].end, runs[i + 1].begin - runs[i].end); };
  const auto joined = [&](std::size_t i) {
    if (i + 1 >= runs.size()) return false;
    const std::string_view gap = gapAfter(i);
    const std::string_view first = i > at ? gapAfter(at) : gap;
    return gap == "-" || gap == "." ? gap == first : OnlyOf(gap, " ") && OnlyOf(first, " ");
  };
  const auto sizes = [&](std::initializer_list<std::size_t> want) {
    std::size_t i = at;
    for (std::size_t size : want) {
      if (i >= runs.size() || runs[i].size() != size || runs[i].amount || (i > at && !joined(i - 1))) return false;
      ++i;
    }
    return true;
  };
  if (sizes({3, 2, 2})) return 3;
  if (sizes({3, 4})) return 2;
  return sizes({7}) ? 1 : 0;
}

// The telephone numbers of text: each local number, with the area code and the 998 or the old
// trunk prefix 8 before it when they are joined to it as telephone numbers write them: an
// area code in brackets, with a hyphen, or after 998 or 8. A number before a local number
// with only a blank between (a house or flat number) stays apart, and so do runs of digits of
// other lengths (postcodes). An amount (digits before a currency word, 3127128 СЎМ, with the
// whole part of 3127128,50 СЎМ) is no telephone number, whatever its length.
void Telephones(std::string_view text, std::vector<DigitRun>& runs, std::vector<Telephone>& out) {
  runs.clear();
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    runs.push_back({begin, i, CurrencyFollows(text.substr(i))});
  }
  const auto gap = [&](std::size_t i) { return text.substr(runs[i].end, runs[i + 1].begin - runs[i].end); };
  for (std::size_t i = runs.size(); i-- > 1;) {
    if (runs[i].amount && runs[i].size() <= 2 && (gap(i - 1) == "," || gap(i - 1) == ".")) runs[i - 1].amount = true;
  }
  const auto digits = [&](std::size_t i) { return text.substr(runs[i].begin, runs[i].size()); };
  for (std::size_t at = 0; at < runs.size();) {
    const std::size_t taken = LocalAt(text, runs, at);
    if (taken == 0) {
      ++at;
      continue;
    }
    Telephone phone{at, at + taken - 1, at, {}};
    if (at > 0 && OnlyOf(gap(at - 1), "-() ")) {
      const std::size_t k = at - 1;
      const std::string_view code = digits(k);
      const bool bracketed = runs[k].begin > 0 && text[runs[k].begin - 1] == '(' &&
                             gap(k).find(')') != std::string_view::npos;
      // After 998 a 2-digit code, after the trunk prefix 8 the old 3 and 2 digits (8-371-...).
      const bool afterPrefix = k > 0 && OnlyOf(gap(k - 1), "+-() ") &&
                               ((digits(k - 1) == "998" && code.size() == 2) ||
                                (digits(k - 1) == "8" && code.size() == 3 && code[0] == '3'));
      const bool hyphen = OnlyOf(gap(k), "- ") && gap(k).find('-') != std::string_view::npos;
      const bool shape = code.size() == 2 || (code.size() == 3 && code[0] == '3' && (bracketed || afterPrefix));
      if (shape && (bracketed || hyphen || afterPrefix)) {
        phone.first = k;
        phone.area = code.substr(code.size() - 2);
        if (afterPrefix) phone.first = k - 1;
      }
    }
    out.push_back(phone);
    at += taken;
  }
}

// The area code a typed number's digits before its local number give: 71, 99871, 871, 8371,
// 371; nullopt when they take none of these shapes.
std::optional<std::string_view> TypedArea(std::string_view prefix) {
  if (prefix.size() == 2) return prefix;
  if (prefix.size() == 5 && prefix.starts_with("998")) return prefix.substr(3);
  if (prefix.size() == 3 && (prefix[0] == '8' || prefix[0] == '3')) return prefix.substr(1);
  if (prefix.size() == 4 && prefix.starts_with("83")) return prefix.substr(2);
  return std::nullopt;
}

}  // namespace

bool CurrencyFollows(std::string_view text) {
  if (!text.empty() && IsQueryBlank(text.front())) text.remove_prefix(1);
  static const std::string Words[] = {*Utf8ToCp1251("СЎМ"), *Utf8ToCp1251("СУМ"), "SO'M", "SUM", *Utf8ToCp1251("РУБ")};
  for (const std::string& word : Words) {
    if (text.size() < word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      same = word[i] == '\'' ? Apostrophes.find(static_cast<char>(c)) != std::string_view::npos
                             : UpperByte(c) == static_cast<unsigned char>(word[i]);
    }
    if (same && (text.size() == word.size() || !IsLetter(static_cast<unsigned char>(text[word.size()])))) return true;
  }
  return false;
}

// The typed number finds a telephone number when its last 7 digits are the local number (and
// the digits before them an area code that agrees, when both have one), or when all its digits
// are a run of the number's whole groups.
std::optional<Span> FindNumber(std::string_view text, const WordReadings& number, std::size_t from) {
  text = text.substr(std::min(from, text.size()));
  // Kept from call to call, so a candidate record costs no allocation once they have grown.
  thread_local std::vector<DigitRun> runs;
  thread_local std::vector<Telephone> phones;
  thread_local std::vector<std::pair<std::size_t, std::size_t>> groups;  // digit ranges in text
  Telephones(text, runs, phones);
  const std::string_view typed = number.digits;
  for (const Telephone& phone : phones) {
    std::array<char, LocalNumberDigits> local;
    for (std::size_t i = phone.local, n = 0; i <= phone.last; n += runs[i].size(), ++i) {
      text.copy(local.data() + n, runs[i].size(), runs[i].begin);
    }
    if (typed.size() >= LocalNumberDigits &&
        typed.substr(typed.size() - LocalNumberDigits) == std::string_view(local.data(), local.size())) {
      const std::string_view prefix = typed.substr(0, typed.size() - LocalNumberDigits);
      const auto area = TypedArea(prefix);
      if (prefix.empty() || (area && (phone.area.empty() || *area == phone.area))) {
        return Span{from + runs[phone.first].begin, runs[phone.last].end - runs[phone.first].begin};
      }
    }
    // A run of whole groups: a 7-digit local number written whole counts as 3-2-2.
    groups.clear();
    for (std::size_t i = phone.first; i <= phone.last; ++i) {
      if (runs[i].size() == LocalNumberDigits) {
        groups.insert(groups.end(), {{runs[i].begin, runs[i].begin + 3},
                                     {runs[i].begin + 3, runs[i].begin + 5},
                                     {runs[i].begin + 5, runs[i].end}});
      } else {
        groups.emplace_back(runs[i].begin, runs[i].end);
      }
    }
    for (std::size_t a = 0; a < groups.size(); ++a) {
      std::size_t matched = 0;
      for (std::size_t b = a; b < groups.size(); ++b) {
        const std::string_view group = text.substr(groups[b].first, groups[b].second - groups[b].first);
        if (typed.substr(matched, group.size()) != group) break;
        matched += group.size();
        if (matched == typed.size()) return Span{from + groups[a].first, groups[b].second - groups[a].first};
      }
    }
  }
  return std::nullopt;
}

}  // namespace velmorin

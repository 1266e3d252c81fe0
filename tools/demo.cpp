/*
 * Makes fictional entries from fixed word lists and a generator with a fixed seed. The lists are
 * converted to the code page once; each entry is then put together in one reused string and handed
 * to the callback. The order of the draws decides the entries, so adding, dropping or moving a
 * draw changes the output from there on. A smaller count gives the beginning of what a larger one
 * gives.
 */
#include "tools/demo.h"

#include <array>
#include <string>
#include <vector>

#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// Surnames are built from two made-up halves, so a full surname is rare and a half is common.
constexpr std::array<std::string_view, 24> SurnameHeads = {
    "НОР",  "ТОШ", "ЭШ",    "ДОВ", "ЮЛ", "ОЛТИН", "КУМУШ", "БАХТ", "ИСКАН", "МИР", "САР", "ТЕМИР",
    "ЖЎРА", "ХОЛ", "ЁРҚИН", "ЗАР", "ОЙ", "КУН",   "ТОЛ",   "БЕК",  "ГУЛ",   "НУР", "СУВ", "ТОҒ"};
constexpr std::array<std::string_view, 20> SurnameTails = {
    "БОЕВ", "МАТОВ", "ҚУЛОВ", "ОВ",    "ДАРОВ", "НАЗАРОВ", "ЖОНОВ", "БЕКОВ",  "АЛИЕВ", "ИМОВ",
    "ТОЕВ", "ШОЕВ",  "РОВ",   "ХОНОВ", "ВОЕВ",  "ЁРОВ",    "ДИЕВ",  "СОАТОВ", "БОЙЕВ", "ЗОДА"};
constexpr std::array<std::string_view, 24> FirstNames = {"АЗИЗ",    "ДИЛШОД", "НОДИРА", "ШАҲЛО",  "БОБУР",   "ГУЛНОРА",
                                                         "ЖАСУР",   "МАЛИКА", "ОТАБЕК", "ЗАРИНА", "РУСТАМ",  "САИДА",
                                                         "УЛУҒБЕК", "ФЕРУЗА", "ХУРШИД", "ЧАРОС",  "ШЕРЗОД",  "ЮЛДУЗ",
                                                         "ЎТКИР",   "ҒАЙРАТ", "ЛОЛА",   "ТИМУР",  "ДИЛНОЗА", "АНВАР"};
constexpr std::array<std::string_view, 20> Streets = {
    "ТИНЧЛИК КЎЧАСИ",     "БОҒИШАМОЛ КЎЧАСИ", "ЧИННИГУЛ КЎЧАСИ", "ЯНГИ ЙЎЛ",       "ДЎСТЛИК КЎЧАСИ",
    "ОҚСАРОЙ ТОР КЎЧАСИ", "КАМАЛАК МАВЗЕСИ",  "ЛОЛАЗОР КЎЧАСИ",  "МЕҲНАТ КЎЧАСИ",  "ОЙДИН КЎЧАСИ",
    "СОҲИЛ КЎЧАСИ",       "ТОНГ КЎЧАСИ",      "ЧАМАНЗОР КЎЧАСИ", "БУЛОҚ КЎЧАСИ",   "ЗАФАР МАЙДОНИ",
    "ИПАК ЙЎЛИ",          "КЎКЛАМ КЎЧАСИ",    "НАВБАҲОР КЎЧАСИ", "ОЛМАЗОР КЎЧАСИ", "ЮКСАЛИШ КЎЧАСИ"};

template <std::size_t N>
std::vector<std::string> InCodePage(const std::array<std::string_view, N>& words) {
  std::vector<std::string> out;
  for (std::string_view w : words) out.push_back(QueryFromUtf8(w));
  return out;
}

// splitmix64: small, fast and the same everywhere.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    // The state moves on by a constant step and only the copy z is mixed, so the sequence depends
    // on the seed alone. The arithmetic is unsigned and may wrap.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // n must not be 0. The remainder favours small results slightly, which does not matter for an n
  // this far below 2^64.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

// Fills the digits from the last one back, which keeps leading zeros: 7 in 2 digits gives "07".
// Higher digits that do not fit are dropped, and digits may be at most 20, the size of text.
void AppendNumber(std::string& out, std::uint64_t value, int digits) {
  char text[20];
  for (int i = digits - 1; i >= 0; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
  out.append(text, static_cast<std::size_t>(digits));
}

}  // namespace

void DemoEntries(std::uint64_t count, const std::function<void(std::string_view entry)>& take) {
  const auto heads = InCodePage(SurnameHeads);
  const auto tails = InCodePage(SurnameTails);
  const auto names = InCodePage(FirstNames);
  const auto streets = InCodePage(Streets);
  Random random{20261221};
  std::string entry;
  for (std::uint64_t i = 0; i < count; ++i) {
    entry.clear();
    // From 2000000 to 8999999, so there are seven digits without a leading zero: 2345678 becomes
    // "234-56-78".
    const std::uint64_t phone = 2000000 + random.Below(7000000);
    AppendNumber(entry, phone / 10000, 3);
    entry += '-';
    AppendNumber(entry, phone / 100 % 100, 2);
    entry += '-';
    AppendNumber(entry, phone % 100, 2);
    entry += ' ';
    entry += heads[random.Below(heads.size())];
    entry += tails[random.Below(tails.size())];
    entry += ' ';
    entry += names[random.Below(names.size())];
    entry += ' ';
    entry += streets[random.Below(streets.size())];
    entry += ' ';
    // House 1 to 120 without padding, flat 01 to 99: house 7, flat 5 gives "7-05".
    entry += std::to_string(1 + random.Below(120));
    entry += '-';
    AppendNumber(entry, 1 + random.Below(99), 2);
    // The view points into entry, which the next turn clears, so take must copy what it wants to
    // keep.
    take(entry);
  }
}

}  // namespace velmorin

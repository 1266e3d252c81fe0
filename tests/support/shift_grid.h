/*
 * Makes lists of directory entries and turns them into the stored form that a shift has to be told
 * from. A kind's make function yields the entries, Stored reverses them and lowers their bytes,
 * and SearchSample takes from a file the parts that a search would look at. The kinds that need
 * words share one list, built on first use. Random kinds draw from the generator passed in, so its
 * state decides what they make.
 */
#pragma once
// Kinds of directory content the shift is told from, made from a seed: the grid that the shift
// tests and bench/shift_margin.cpp run over every size and every candidate shift.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "directory/text/codepage.h"
#include "directory/text/shift.h"
#include "tools/demo.h"

namespace velmorin::grid {

inline std::string Cp(std::string_view utf8) { return Utf8ToCp1251(utf8).value(); }

inline std::string Digits(std::mt19937& random, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

// The words are converted to CP1251 once, on the first call; later calls return the same vector,
// so references handed out by Word stay valid.
inline const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const char* u :
         {"ЛОЛА",    "НУР",      "ТОШМАТОВ", "АЗИЗ",     "НОРБОЕВ",   "КЎЧАСИ", "МАҲАЛЛА",  "САВДО",
          "ТЕХНИКА", "ЮНУСОБОД", "ЧИЛОНЗОР", "ОЛМАЗОР",  "САМАРҚАНД", "БАХТ",   "ГУЛИСТОН", "ИСМОИЛОВА",
          "ДИЛНОЗА", "ФАРҒОНА",  "ЖАСУР",    "ЭКСПРЕСС", "ЯНГИ",      "ЦЕНТР",  "ШАРҚ",     "ЗАРАФШОН"}) {
      w.push_back(Cp(u));
    }
    return w;
  }();
  return words;
}

inline const std::string& Word(std::mt19937& random) { return Words()[random() % Words().size()]; }

inline std::string Phone(std::mt19937& random) {
  return "+998-" + Digits(random, 2) + "-" + Digits(random, 3) + "-" + Digits(random, 2) + "-" + Digits(random, 2);
}

inline std::vector<std::string> Demo(std::size_t count) {
  std::vector<std::string> out;
  DemoEntries(count, [&](std::string_view e) { out.emplace_back(e); });
  return out;
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything and get
// the count and the generator as arguments.
struct Kind {
  const char* name;
  std::vector<std::string> (*make)(std::size_t count, std::mt19937& random);
};

// The kinds: ordinary entries, the lists that once read wrongly, and the ones that can hardly
// be told at all.
inline const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"demo entries", [](std::size_t n, std::mt19937&) { return Demo(n); }},
      {"number, surname, street",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           out.push_back(Digits(r, 3) + "-" + Digits(r, 2) + "-" + Digits(r, 2) + " " + Word(r) + " " + Word(r) + " " +
                         Word(r) + " " + Digits(r, 1 + r() % 2));
         }
         return out;
       }},
      {"company names",
       [](std::size_t n, std::mt19937& r) {
         static const char* forms[] = {"ООО", "МЧЖ", "АЖ", "ХК"};
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) out.push_back(Cp(forms[r() % 4]) + " \"" + Word(r) + "\"");
         return out;
       }},
      {"phones +998-71-123-45-67",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) out.push_back(Phone(r));
         return out;
       }},
      {"phones +998 90 682 97 08",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           out.push_back("+998 " + Digits(r, 2) + " " + Digits(r, 3) + " " + Digits(r, 2) + " " + Digits(r, 2));
         }
         return out;
       }},
      {"numbers 123-45-67",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) out.push_back(Digits(r, 3) + "-" + Digits(r, 2) + "-" + Digits(r, 2));
         return out;
       }},
      {"digits only",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) out.push_back(Digits(r, 5 + r() % 5));
         return out;
       }},
      {"one word",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) out.push_back(Word(r));
         return out;
       }},
      {"random Cyrillic letters",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           std::string e(4 + r() % 8, '\0');
           // In CP1251 the 32 bytes from 0xC0 to 0xDF are the capitals А to Я, so each draw is a
           // letter; an entry has 4 to 11 of them.
           for (char& c : e) c = static_cast<char>(0xC0 + r() % 32);
           out.push_back(e);
         }
         return out;
       }},
      {"random words, digits, marks",
       [](std::size_t n, std::mt19937& r) {
         // The capitals Ё (0xA8) and Ў (0xA1) lie outside the run 0xC0 to 0xDF that the loop adds,
         // so they are named here.
         std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM\xA8\xA1";
         for (int b = 0xC0; b <= 0xDF; ++b) letters += static_cast<char>(b);
         const std::string digits = "0123456789", marks = "-.,/()\xB9";
         std::vector<std::string> out(n);
         for (std::string& e : out) {
           // An entry has 1 to 6 groups of 1 to 10 characters, about a third of them digits. The
           // space goes in only while more groups follow, so no entry ends with one.
           for (std::size_t w = 1 + r() % 6; w > 0; --w) {
             const std::string& from = r() % 3 == 0 ? digits : letters;
             for (std::size_t k = 1 + r() % 10; k > 0; --k) e += from[r() % from.size()];
             if (r() % 4 == 0) e += marks[r() % marks.size()];
             if (w > 1) e += ' ';
           }
         }
         return out;
       }},
      {"64 KiB of phones, then entries",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         // A phone has 17 characters and counts 18 with its separator, so the loop stops after
         // 3641 of them, at 65538 bytes, and the demo entries begin past the first 64 KiB.
         for (std::size_t size = 0; size < (64u << 10);) {
           out.push_back(Phone(r));
           size += out.back().size() + 1;
         }
         for (std::string& e : Demo(n)) out.push_back(std::move(e));
         return out;
       }},
      // Past the head: only the pieces read through the rest of the file can tell it.
      {"1.5 MiB of one number, then entries",
       [](std::size_t n, std::mt19937&) {
         // 512 Ki entries of 2 characters and a separator make 3 * 524288 = 1572864 bytes before
         // the first demo entry.
         std::vector<std::string> out(512u << 10, "12");
         for (std::string& e : Demo(n)) out.push_back(std::move(e));
         return out;
       }},
  };
  return kinds;
}

/// What the search samples of a file that it can read at offsets: its head and the pieces
/// spread through the rest.
inline ShiftSample SearchSample(std::string_view file) {
  ShiftSample sample = HeadSample(file.substr(0, ShiftHeadSize));
  // An offset must not lie past the end of the file, or substr throws; a piece near the end just
  // comes out shorter.
  for (const std::uint64_t offset : FarPieceOffsets(file.size()))
    AddPiece(sample, file.substr(offset, ShiftFarPieceSize));
  return sample;
}

inline constexpr std::size_t Sizes[] = {1, 2, 3, 5, 10, 30, 100, 300, 1000, 2000};

/// The stored form with shift k: each entry reversed, each byte lowered by k, a separator after.
inline std::string Stored(const std::vector<std::string>& entries, unsigned char k) {
  std::string out;
  // With k = 1 the entry "12" is reversed to "21" and stored as "10" and a separator. The
  // subtraction wraps within a byte, and an entry byte equal to k would turn into a separator, so
  // entries must not hold it.
  for (const std::string& e : entries) {
    for (auto it = e.rbegin(); it != e.rend(); ++it) out += static_cast<char>(*it - k);
    out += '\0';
  }
  return out;
}

/// The seed of one cell of the grid.
inline std::uint32_t Seed(std::size_t kind, std::size_t size, unsigned char shift) {
  // Depends on the cell alone, so one cell can be made again without the others: kind 1, size 2,
  // shift 3 give 1000003 + 262 + 3 = 1000268. Larger sums keep their low 32 bits.
  return static_cast<std::uint32_t>(kind * 1000003u + size * 131u + shift);
}

}  // namespace velmorin::grid

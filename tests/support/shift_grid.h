#pragma once
// Kinds of directory content the shift is told from, made from a seed: the grid that the shift
// tests and bench/shift_margin.cpp run over every size and every candidate shift.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/shift_sample.h"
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

inline const std::vector<std::string>& LatinWords() {
  static const std::vector<std::string> words = {
      "UNIVERSITY", "SPORT",  "TRUST",  "COMPANY", "INTERNATIONAL", "WORLD", "SERVICE", "GROUP",
      "TOURS",      "MOTORS", "PLAZA",  "HOTEL",   "STROY",         "TRANS", "OPTIMA",  "SYSTEMS",
      "MEDIA",      "NORD",   "ORIENT", "GRAND",   "TEXTILE",       "PHARM", "UNITED",  "TRADING"};
  return words;
}

// Uzbek in the Latin script: names, districts and streets, apostrophes and all.
inline const std::vector<std::string>& UzbekLatin() {
  static const std::vector<std::string> words = {
      "SHAYXONTOHUR", "QO'QON",   "TURSUNOV", "TOSHMATOV", "YUSUPOVA",  "O'RINBOYEV", "G'ULOMOV", "XOLMATOV",
      "NODIRA",       "SHAHNOZA", "QODIROV",  "CHILONZOR", "YUNUSOBOD", "MIRZO",      "ULUG'BEK", "SERGELI",
      "OLMAZOR",      "RUSTAM",   "SHOXRUX",  "BOBUR",     "MUHAMMAD",  "NURMATOV",   "KO'CHASI", "MAHALLA"};
  return words;
}

template <class Words>
inline const std::string& Pick(const Words& words, std::mt19937& random) {
  return words[random() % words.size()];
}

inline std::string LatinRun(std::mt19937& random, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('A' + random() % 26);
  return out;
}

// Records longer than a head's piece, made of demo text, before ordinary entries.
inline std::vector<std::string> LongRecords(std::size_t count, std::size_t length, std::size_t entries) {
  std::vector<std::string> out;
  const std::vector<std::string> demo = Demo(count * (length / 40 + 1));
  std::size_t next = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string record;
    while (record.size() < length) record += (record.empty() ? "" : " ") + demo[next++ % demo.size()];
    record.resize(length);
    while (record.back() == ' ') record.back() = 'A';
    out.push_back(std::move(record));
  }
  for (std::string& e : Demo(entries)) out.push_back(std::move(e));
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
           for (char& c : e) c = static_cast<char>(0xC0 + r() % 32);
           out.push_back(e);
         }
         return out;
       }},
      {"random words, digits, marks",
       [](std::size_t n, std::mt19937& r) {
         std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM\xA8\xA1";
         for (int b = 0xC0; b <= 0xDF; ++b) letters += static_cast<char>(b);
         const std::string digits = "0123456789", marks = "-.,/()\xB9";
         std::vector<std::string> out(n);
         for (std::string& e : out) {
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
         std::vector<std::string> out(512u << 10, "12");
         for (std::string& e : Demo(n)) out.push_back(std::move(e));
         return out;
       }},
      // The Latin kinds: under 0x7F a Latin F to Z of 0x05 reads as Cyrillic А to Ф, and a
      // model of Cyrillic entries likes that reading better.
      {"Latin company names",
       [](std::size_t n, std::mt19937& r) {
         static const char* forms[] = {"LLC", "MCHJ", "AJ", "XK", "OOO"};
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           std::string e = Pick(LatinWords(), r);
           if (r() % 2 == 0) e += " " + Pick(LatinWords(), r);
           if (r() % 3 == 0) e = std::string(forms[r() % 5]) + " \"" + e + "\"";
           out.push_back(std::move(e));
         }
         return out;
       }},
      {"one or two Latin words",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           out.push_back(r() % 2 == 0 ? Pick(LatinWords(), r) : Pick(LatinWords(), r) + " " + Pick(LatinWords(), r));
         }
         return out;
       }},
      {"Uzbek Latin names, no numbers",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           std::string e = Pick(UzbekLatin(), r);
           for (std::size_t w = r() % 3; w > 0; --w) e += " " + Pick(UzbekLatin(), r);
           out.push_back(std::move(e));
         }
         return out;
       }},
      {"runs of Latin letters",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           std::string e = LatinRun(r, 3 + r() % 8);
           for (std::size_t w = r() % 4; w > 0; --w) {
             e += r() % 5 == 0 ? " " + Digits(r, 1 + r() % 3) : " " + LatinRun(r, 3 + r() % 8);
           }
           out.push_back(std::move(e));
         }
         return out;
       }},
      {"Latin and Cyrillic names",
       [](std::size_t n, std::mt19937& r) {
         std::vector<std::string> out;
         for (std::size_t i = 0; i < n; ++i) {
           out.push_back(r() % 3 == 0 ? Word(r)
                                      : Pick(UzbekLatin(), r) + (r() % 2 == 0 ? " " + Pick(UzbekLatin(), r) : ""));
         }
         return out;
       }},
      // A sign that is not text ("&", "!", a small letter) in half the entries: a wrong reading
      // may then decode more of a short file to text than the right one.
      {"entries with an odd sign",
       [](std::size_t n, std::mt19937& r) {
         static const std::string odd = "&!?:;%*#@_=<>abcxyz[]";
         std::vector<std::string> out = r() % 2 == 0 ? Demo(n) : std::vector<std::string>{};
         for (std::size_t i = out.size(); i < n; ++i) out.push_back(Word(r) + " " + Word(r));
         for (std::string& e : out) {
           if (r() % 2 == 0) e.insert(e.begin() + static_cast<std::ptrdiff_t>(r() % e.size()), odd[r() % odd.size()]);
         }
         return out;
       }},
      // A run of a sign that is no text after the entries, as in a damaged file: a wrong shift
      // that turns it into letters decodes more text than the right one.
      {"entries, then 1,000 of one sign",
       [](std::size_t n, std::mt19937&) {
         std::vector<std::string> out = Demo(n);
         out.push_back(std::string(1000, '}'));
         return out;
       }},
      // Heads with no record short enough for a piece: the sample takes the long records' text.
      {"a 262,144-byte first record, then entries",
       [](std::size_t n, std::mt19937&) { return LongRecords(1, 262144, n - 1); }},
      {"twenty records of 17,000 bytes, then entries",
       [](std::size_t n, std::mt19937&) { return LongRecords(20, 17000, n - 1); }},
  };
  return kinds;
}

/// A file held in memory, read at offsets as the search reads one.
class MemoryFile final : public ByteSource, public PositionalSource {
 public:
  explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* dest, std::size_t size) override {
    const std::size_t n = ReadAt(dest, size, at_);
    at_ += n;
    return n;
  }
  bool AtEnd() const override { return at_ >= bytes_.size(); }
  PositionalSource* Positional() override { return this; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override {
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, bytes_.size() - offset);
    std::memcpy(dest, bytes_.data() + offset, n);
    return n;
  }
  std::uint64_t SizeHint() const override { return bytes_.size(); }
  bool EndsAt(std::uint64_t offset) const override { return offset >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::uint64_t at_ = 0;
};

/// What the search samples of a file that it can read at offsets: its head, the pieces
/// spread through the rest, and more while that is too thin (ShiftSampleOf).
inline ShiftSample SearchSample(std::string_view file) {
  MemoryFile source(file);
  return ShiftSampleOf(file.substr(0, ShiftHeadSize), source);
}

/// From one record to a few MiB (20,000 and 80,000 records: about 1 and 4 MiB of demo entries).
inline constexpr std::size_t Sizes[] = {1, 2, 3, 5, 10, 30, 100, 300, 1000, 2000, 20000, 80000};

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

#include "directory/text/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velmorin {
namespace {

// Characters of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> HighHalf = {
    // clang-format off
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // clang-format on
};

// Small letters outside a-z and U+0430..U+044F, each with its capital's byte.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> OtherSmall = {{
    // clang-format off
    {0xB8, 0xA8}, {0xA2, 0xA1}, {0xB3, 0xB2}, {0xBF, 0xAF}, {0xBA, 0xAA},
    {0xBE, 0xBD}, {0xBC, 0xA3}, {0xB4, 0xA5}, {0x90, 0x80}, {0x83, 0x81},
    {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
    // clang-format on
}};

// Starts from the identity, so a byte without a capital maps to itself, then overwrites the small
// letters. The two ranges lie 0x20 above their capitals (0xE0 gives 0xC0); the pairs in OtherSmall
// follow no such rule.
constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<unsigned char>(b - 0x20);
  for (int b = 0xE0; b <= 0xFF; ++b) table[b] = static_cast<unsigned char>(b - 0x20);
  for (auto [small, capital] : OtherSmall) table[small] = capital;
  return table;
}

constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

// Uzbek letters the code page lacks, and the letters the directory writes for them.
constexpr std::array<std::pair<char32_t, char32_t>, 8> UzbekFolds = {{
    // clang-format off
    {0x049A, 0x041A}, {0x049B, 0x043A},  // Қ қ -> К к
    {0x0492, 0x0413}, {0x0493, 0x0433},  // Ғ ғ -> Г г
    {0x04B2, 0x0425}, {0x04B3, 0x0445},  // Ҳ ҳ -> Х х
    {0x02BB, 0x2018}, {0x02BC, 0x2019},  // Uzbek Latin apostrophes ʻ ʼ -> ‘ ’
    // clang-format on
}};

// A byte's UTF-8, for converting a line with one look-up a byte: its bytes, then how many.
struct Utf8Bytes {
  std::array<char, 3> bytes;
  unsigned char size;
};
static_assert(sizeof(Utf8Bytes) == 4);

constexpr char32_t UnicodeOfByte(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return HighHalf[byte - 0x80];
}

constexpr char32_t ShownOfByte(unsigned char byte, Controls controls) {
  if (controls == Controls::AsIs || byte == '\t' || (byte >= 0x20 && byte != 0x7F)) return UnicodeOfByte(byte);
  return byte == 0x7F ? U'\u2421' : char32_t{0x2400} + byte;  // SYMBOL FOR DELETE, FOR NULL and on
}

// Every character of the code page lies below U+10000: three bytes at most.
constexpr std::array<Utf8Bytes, 256> MakeUtf8Table(Controls controls) {
  std::array<Utf8Bytes, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const char32_t ch = ShownOfByte(static_cast<unsigned char>(b), controls);
    Utf8Bytes& e = table[b];
    if (ch < 0x80) {
      e = {{static_cast<char>(ch), 0, 0}, 1};
    } else if (ch < 0x800) {
      e = {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0}, 2};
    } else {
      e = {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
            static_cast<char>(0x80 | (ch & 0x3F))},
           3};
    }
  }
  return table;
}

constexpr std::array<Utf8Bytes, 256> Utf8AsIs = MakeUtf8Table(Controls::AsIs);
constexpr std::array<Utf8Bytes, 256> Utf8Pictured = MakeUtf8Table(Controls::Pictured);

}  // namespace

// Needs pos < text.size(), as the lead byte is read unchecked. It is consumed even when it is bad,
// so a caller's loop always advances.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  // 0xC0 and 0xC1 are refused as leads because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[pos]);
    // The offending byte is not consumed, so the next call starts on it: 0xD0 0x41 gives nullopt,
    // then 'A'.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
    ++pos;
  }
  // Indexed by the number of continuation bytes, the least value that needs them: 0xE0 0x80 0x80
  // decodes to 0, below 0x800, and is refused as overlong.
  static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (ch < Smallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return ch;
}

unsigned char UpperByte(unsigned char byte) { return UpperTable[byte]; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperTable[static_cast<unsigned char>(c)]);
  return out;
}

std::string_view Trim(std::string_view text) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
  // Cyrillic letters would be trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char32_t UnicodeOf(unsigned char byte) { return UnicodeOfByte(byte); }

std::optional<unsigned char> ByteOf(char32_t ch) {
  // No replacement is itself a key of the table, so a character is folded at most once: U+02BB
  // becomes U+2018, then byte 0x91.
  for (auto [uzbek, written] : UzbekFolds) {
    if (ch == uzbek) ch = written;
  }
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
  // HighHalf holds U+FFFD in the slot of 0x98, so the search below would otherwise return that
  // byte, which is UnmappableMark, as a real match.
  if (ch == 0xFFFD) return std::nullopt;
  for (std::size_t i = 0; i < HighHalf.size(); ++i) {
    if (HighHalf[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

char32_t ShownOf(unsigned char byte, Controls controls) { return ShownOfByte(byte, controls); }

// One look-up and one store of four bytes a byte, into room for three each and the fourth
// of the last: a console printing every line of a broad search spends most of its time here.
void Cp1251ToUtf8Into(std::string_view text, std::string& out, Controls controls) {
  const std::array<Utf8Bytes, 256>& table = controls == Controls::Pictured ? Utf8Pictured : Utf8AsIs;
  out.resize(text.size() * 3 + 1);
  char* to = out.data();
  for (const char c : text) {
    const Utf8Bytes& e = table[static_cast<unsigned char>(c)];
    std::memcpy(to, &e, sizeof e);
    to += e.size;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  Cp1251ToUtf8Into(text, out);
  return out;
}

namespace {

// Marks a typed query may use as an apostrophe or for the soft and hard signs that the code
// page lacks: the acute accent ´ (G´OYIPOV), and the primes ʹ ʺ of the romanisation of Russian.
char TypedSign(char32_t ch) {
  // Asked only after ByteOf has found no byte; zero means there is no sign, and the caller then
  // writes the mark.
  switch (ch) {
    case 0x00B4: return '\x92';
    case 0x02B9: return '\'';
    case 0x02BA: return '"';
    default: return '\0';
  }
}

}  // namespace

std::optional<std::string> Utf8ToCp1251(std::string_view text, Unmappable policy) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto ch = NextUtf8(text, pos);
    const auto byte = ch ? ByteOf(*ch) : std::nullopt;
    if (byte) {
      out += static_cast<char>(*byte);
    } else if (const char sign = ch && policy == Unmappable::Mark ? TypedSign(*ch) : '\0'; sign != 0) {
      out += sign;
    } else if (policy == Unmappable::Mark) {
      out += UnmappableMark;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The dereference holds because with Mark no path returns nullopt.
std::string QueryFromUtf8(std::string_view text) { return *Utf8ToCp1251(text, Unmappable::Mark); }

}  // namespace velmorin

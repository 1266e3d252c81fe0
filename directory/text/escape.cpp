#include "directory/text/escape.h"

#include "directory/text/codepage.h"

namespace velmorin {
namespace {

void PutHex(unsigned value, std::string& out) {
  static constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[(value >> 4) & 0xF];
  out += Digits[value & 0xF];
}

// The escape for a control below 0x20, or 0 for one without a letter of its own.
char Letter(char32_t ch) {
  switch (ch) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case 0x1B: return 'e';
    default: return 0;
  }
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const auto ch = NextUtf8(text, pos);
    if (!ch) {
      // One byte at a time: what follows a stray byte may still be a character.
      PutHex(static_cast<unsigned char>(text[start]), out);
      pos = start + 1;
    } else if (*ch == '\\') {
      out += "\\\\";
    } else if (const char letter = Letter(*ch); letter != 0) {
      out += '\\';
      out += letter;
    } else if (*ch < 0x20 || (*ch >= 0x7F && *ch <= 0x9F)) {
      PutHex(static_cast<unsigned>(*ch), out);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace velmorin

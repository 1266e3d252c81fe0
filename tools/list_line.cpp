/*
 * Turns one line of a list into an entry in the code page, or tells where and why it cannot.
 * EntryOfLine trims and converts the text, then checks the bytes; only if the conversion fails
 * does FirstUnconvertible walk the text again to find the character at fault.
 */
#include "tools/list_line.h"

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/search.h"
#include "tools/hex.h"

namespace velmorin {
namespace {

// Where and why text, which does not convert as a whole, stops converting.
LineRefusal FirstUnconvertible(std::string_view text) {
  // column counts characters while pos counts bytes: in "Ё日" the second character starts at byte 2
  // but is column 2, after a first one of two bytes.
  std::size_t column = 1;
  for (std::size_t pos = 0; pos < text.size(); ++column) {
    const std::size_t start = pos;
    const auto ch = NextUtf8(text, pos);
    if (!ch) return {column, "byte 0x" + Hex(static_cast<unsigned char>(text[start]), 2) + " is not UTF-8"};
    if (ByteOf(*ch)) continue;
    return {column, "U+" + Hex(static_cast<unsigned>(*ch), 4) + " (" + std::string(text.substr(start, pos - start)) +
                        "), a character that Windows-1251 lacks"};
  }
  return {0, "not UTF-8, or a character that Windows-1251 lacks"};  // not reached
}

// The result is a view into the same storage, which EntryOfLine relies on to measure the blanks
// dropped in front.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<LineRefusal> EntryOfLine(std::string_view line, bool cp1251, unsigned char shift, std::string& entry) {
  const std::string_view text = TrimBlanks(line);
  entry.clear();
  // Must precede the pointer subtraction below: for a blank line text does not point into line.
  if (text.empty()) return std::nullopt;
  // Blanks and tabs are one byte and one character in both encodings.
  const std::size_t lead = static_cast<std::size_t>(text.data() - line.data());
  if (cp1251) {
    entry = text;
    if (const std::size_t at = entry.find('\x98'); at != std::string::npos) {
      // With two blanks in front and the byte at index 3 of the entry, the column is 2 + 3 + 1 =
      // 6.
      return LineRefusal{lead + at + 1, "byte 0x98 is not a character of Windows-1251"};
    }
  } else if (auto converted = Utf8ToCp1251(text)) {
    entry = std::move(*converted);
  } else {
    LineRefusal refusal = FirstUnconvertible(text);
    // This column already counts from 1, so only the blanks are added.
    refusal.column += lead;
    return refusal;
  }
  // From here each byte of the entry is one character of the line.
  if (const std::size_t at = entry.find('\0'); at != std::string::npos) {
    return LineRefusal{lead + at + 1, "a 0x00 byte"};
  }
  if (const std::size_t at = entry.find(static_cast<char>(shift)); at != std::string::npos) {
    return LineRefusal{lead + at + 1, "the byte 0x" + Hex(shift, 2) + ", which cannot be stored"};
  }
  if (entry.size() > MaxRecordSize) {
    return LineRefusal{0, "an entry of " + std::to_string(entry.size()) + " characters, longer than the " +
                              std::to_string(MaxRecordSize) + " a directory file allows"};
  }
  return std::nullopt;
}

}  // namespace velmorin

#include "directory/io/settings_file.h"

#include <algorithm>
#include <cstdint>

namespace velmorin {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The raw text from from to the end of its line, lines ended by a backslash joined; from is
// moved past it. (The toolkit lets an open quote run on over lines; here it ends with the line.)
std::string RawValue(std::string_view text, std::size_t& from) {
  std::string raw;
  while (from < text.size()) {
    const char c = text[from++];
    if (c == '\n') break;
    if (c == '\\' && from < text.size()) {
      // A backslash before the line's end goes on with the next line.
      if (text[from] == '\n' || (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')) {
        from += text[from] == '\r' ? 2 : 1;
        continue;
      }
      raw += c;
      raw += text[from++];
      continue;
    }
    raw += c;
  }
  return raw;
}

// The value as the toolkit reads a string from raw: quotes and escapes undone, blanks outside
// quotes dropped at either end, a ';' outside quotes ending it.
std::string Unescaped(std::string_view raw) {
  std::string out;
  std::size_t kept = 0;  // out's length up to its last character that was not an unquoted blank
  bool quoted = false;
  std::size_t i = 0;
  const auto keep = [&] { kept = out.size(); };
  while (i < raw.size()) {
    const char c = raw[i++];
    if (c == '"') {
      quoted = !quoted;
      keep();
      continue;
    }
    if (!quoted && c == ';') break;
    if (c != '\\') {
      if (!quoted && Blank(c)) {
        if (!out.empty()) out += c;
        continue;
      }
      out += c;
      keep();
      continue;
    }
    if (i >= raw.size()) break;
    const char e = raw[i++];
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '"':
      case '\'':
      case '?':
      case '\\': out += e; break;
      case 'x': {
        std::uint32_t code = 0;
        for (int digits = 0; digits < 4 && i < raw.size() && HexDigit(raw[i]) >= 0; ++digits) {
          code = code * 16 + static_cast<std::uint32_t>(HexDigit(raw[i++]));
        }
        AppendUtf8(code, out);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          std::uint32_t code = static_cast<std::uint32_t>(e - '0');
          while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7' && code < 0x1000) {
            code = code * 8 + static_cast<std::uint32_t>(raw[i++] - '0');
          }
          AppendUtf8(code, out);
        }
        // Any other escaped character is dropped, as the toolkit drops it.
        break;
    }
    keep();
  }
  out.resize(kept);
  if (out.starts_with("@@")) return out.substr(1);
  if (out.starts_with("@String(") && out.ends_with(')')) return out.substr(8, out.size() - 9);
  return out;
}

}  // namespace

std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::optional<std::string> value;
  bool inGroup = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
    const std::string_view line = Trimmed(text.substr(at, lineEnd - at));
    if (line.empty() || line.front() == ';' || line.front() == '#') {
      at = lineEnd + 1;
      continue;
    }
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      inGroup = close != std::string_view::npos && Trimmed(line.substr(1, close - 1)) == group;
      at = lineEnd + 1;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      at = lineEnd + 1;
      continue;
    }
    // Read on past the lines a backslash at a line's end joins to this one, wanted or not.
    std::size_t from = static_cast<std::size_t>(line.data() - text.data()) + equals + 1;
    std::string raw = RawValue(text, from);
    if (inGroup && Trimmed(line.substr(0, equals)) == key) value = Unescaped(raw);
    at = from;
  }
  return value;
}

}  // namespace velmorin

#pragma once
// One line of an entry list, as velmorin-pack reads it: the entry it holds, or why it holds none.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmorin {

/// Why a line of the list is no entry; column counts characters from 1.
struct LineRefusal {
  std::size_t column = 0;  ///< 0 when the reason concerns the whole line
  std::string why;
};

/// The UTF-8 byte-order mark, which a list may begin with.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// The entry of a line (without its line break): in the code page (line is Windows-1251 when
/// cp1251, else UTF-8), without blanks and tabs at either end; empty for a blank line. The
/// byte shift, which the file stores as a separator, is refused.
std::optional<LineRefusal> EntryOfLine(std::string_view line, bool cp1251, unsigned char shift, std::string& entry);

}  // namespace velmorin

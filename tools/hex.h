#pragma once
// Numbers in the tools' messages: bytes as 0x1F, characters as U+65E5.

#include <cstdio>
#include <string>

namespace velmorin {

/// value in capital hex digits, at least digits of them, without a prefix.
inline std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace velmorin

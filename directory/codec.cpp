/*
 * Stores text reversed with each byte lowered by CodecShift, and turns it back.
 */
#include "directory/codec.h"

#include "directory/codepage.h"
#include "directory/fast_decode.h"

namespace velmorin {

// Case is lost here: "ab" is stored from B to A and decodes to "AB".
std::string EncodeWord(std::string_view text) {
  std::string out(text.size(), '\0');
  auto dst = out.begin();
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    *dst++ = static_cast<char>(UpperByte(static_cast<unsigned char>(*it)) - CodecShift);
  }
  return out;
}

std::string DecodeRecord(std::string_view stored) {
  std::string out(stored.size(), '\0');
  DecodeRecordTo(stored, out.data(), /*allowSimd=*/false);  // the plain loop: tests' reference
  return out;
}

}  // namespace velmorin

#include "directory/codec.h"

#include "directory/codepage.h"

namespace velmorin {

std::string EncodeWord(std::string_view text) {
  std::string out(text.size(), '\0');
  auto dst = out.begin();
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    *dst++ = static_cast<char>(UpperByte(static_cast<unsigned char>(*it)) - CodecShift);
  }
  return out;
}

void DecodeRecordInto(std::string_view stored, std::string& out) {
  out.resize(stored.size());
  auto dst = out.begin();
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
    *dst++ = static_cast<char>(static_cast<unsigned char>(*it) + CodecShift);
  }
}

std::string DecodeRecord(std::string_view stored) {
  std::string out;
  DecodeRecordInto(stored, out);
  return out;
}

}  // namespace velmorin

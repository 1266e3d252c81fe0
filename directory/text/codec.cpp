/*
 * Turns words into stored form and stored records into display text, both at unchanged length.
 */
#include "directory/text/codec.h"

#include "directory/text/codepage.h"

namespace velmorin {

std::string EncodeWord(std::string_view text) { return EncodeWord(text, CodecShift); }

std::string EncodeWord(std::string_view text, unsigned char shift) {
  std::string out(text.size(), '\0');
  auto dst = out.begin();
  // Walking backwards reverses the text: with shift 5, "ab" becomes 0x3D 0x3C, B (0x42) first,
  // then A (0x41).
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    *dst++ = static_cast<char>(UpperByte(static_cast<unsigned char>(*it)) - shift);
  }
  return out;
}

std::string DecodeRecord(std::string_view stored) { return DecodeRecord(stored, CodecShift); }

std::string DecodeRecord(std::string_view stored, unsigned char shift) {
  std::string out(stored.size(), '\0');
  DecodeStored(stored.data(), stored.size(), out.data(), shift);
  return out;
}

}  // namespace velmorin

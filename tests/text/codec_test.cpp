// The record codec: stored form <-> display form.
#include <gtest/gtest.h>

#include "directory/text/codec.h"

namespace velmorin {
namespace {

// Takes ints so that values such as 'C' - 5 or 256 - k need no cast; each keeps its low eight
// bits. Zero bytes are kept too.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(Codec, EncodeTable) {
  // Stored bytes are upper-cased, reversed, then lowered by 5. In the wrapping case 00 01 04 turns
  // into 04 01 00, and then FF FC FB.
  const struct {
    const char* label;
    std::string text;
    std::string stored;
  } cases[] = {
      {"empty", "", ""},
      {"three letters reversed and lowered", "ABC", Bytes({'C' - 5, 'B' - 5, 'A' - 5})},
      {"lower case encodes as upper", "abc", Bytes({'C' - 5, 'B' - 5, 'A' - 5})},
      {"cyrillic small to capital", "\xE0\xB8", Bytes({0xA8 - 5, 0xC0 - 5})},
      {"bytes below the shift wrap to the top", Bytes({0x00, 0x01, 0x04}), Bytes({0xFF, 0xFC, 0xFB})},
      {"the shift itself becomes a separator", Bytes({'A', 0x05}), Bytes({0x00, 'A' - 5})},
      {"digits and blanks", "1 2", Bytes({'2' - 5, ' ' - 5, '1' - 5})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeWord(c.text), c.stored) << c.label;
  }
}

TEST(Codec, AnyShiftAFileWasWrittenWith) {
  // None of these values is a small letter, so upper-casing leaves the byte k alone and it is
  // stored as zero. A shift of 0x61 would first become 0x41 and miss it.
  for (const int k : {0x01, 0x05, 0x1F, 0x7F}) {
    const auto shift = static_cast<unsigned char>(k);
    EXPECT_EQ(EncodeWord("abC", shift), Bytes({'C' - k, 'B' - k, 'A' - k})) << k;
    EXPECT_EQ(EncodeWord(Bytes({0x00, k}), shift), Bytes({0x00, 256 - k})) << k;  // the shift stores as a separator
    EXPECT_EQ(DecodeRecord(Bytes({'C' - k, 'B' - k, 'A' - k}), shift), "ABC") << k;
    EXPECT_EQ(DecodeRecord(Bytes({0xFF}), shift), Bytes({k - 1})) << k;  // wraps at the top
  }
}

TEST(Codec, DecodeWrapsAtTheTopAndReverses) {
  EXPECT_EQ(DecodeRecord(""), "");
  EXPECT_EQ(DecodeRecord(Bytes({0xFB, 0xFC, 0xFF})), Bytes({0x04, 0x01, 0x00}));
  EXPECT_EQ(DecodeRecord(Bytes({'C' - 5, 'B' - 5, 'A' - 5})), "ABC");
}

TEST(Codec, DecodeUndoesTheStoredFormOfEveryText) {
  // Every byte but the shift, in every case, including blanks and punctuation.
  std::string text;
  for (int b = 1; b < 256; ++b) {
    // The shift would be stored as zero, which ends a record; the last check relies on its
    // absence.
    if (b != CodecShift) text += static_cast<char>(b);
  }
  // Built by hand because EncodeWord would upper-case the small letters and the text would not
  // come back.
  std::string stored(text.rbegin(), text.rend());
  for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) - CodecShift);
  EXPECT_EQ(DecodeRecord(stored), text);
  EXPECT_EQ(stored.find('\0'), std::string::npos);
}

// Reversing and lowering act byte by byte, so a piece of an entry, once encoded, is a piece of the
// encoded entry. That lets words be sought in stored bytes without decoding.
TEST(Codec, ContainmentHoldsInStoredFormAtEveryPosition) {
  const std::string entry = "123-45-67 ABDULLAEV NAVOI 12";
  const std::string stored = EncodeWord(entry);
  for (std::size_t pos = 0; pos < entry.size(); ++pos) {
    for (std::size_t len = 1; pos + len <= entry.size(); ++len) {
      ASSERT_NE(stored.find(EncodeWord(entry.substr(pos, len))), std::string::npos) << pos << "+" << len;
    }
  }
  EXPECT_EQ(stored.find(EncodeWord("NAVOIY")), std::string::npos);
  // Both parts occur in the entry, but "67 " is followed by 'A', so neighbours must match too.
  EXPECT_EQ(stored.find(EncodeWord("67 B")), std::string::npos);
}

}  // namespace
}  // namespace velmorin

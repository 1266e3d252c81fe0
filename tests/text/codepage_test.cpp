// Windows-1251: upper-casing checked against glibc's own tables, and the Unicode conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <iconv.h>
#include <optional>
#include <cwctype>

#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// One byte through glibc's converter to UCS-4, or nullopt when it has no character.
std::optional<char32_t> IconvToUnicode(unsigned char byte) {
  iconv_t cd = iconv_open("UCS-4LE", "CP1251");
  char in = static_cast<char>(byte);
  char32_t out = 0;
  char* inp = &in;
  char* outp = reinterpret_cast<char*>(&out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  return out;
}

std::optional<unsigned char> IconvFromUnicode(char32_t ch) {
  iconv_t cd = iconv_open("CP1251", "UCS-4LE");
  char out = 0;
  char* inp = reinterpret_cast<char*>(&ch);
  char* outp = &out;
  std::size_t inLeft = sizeof ch, outLeft = 1;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  return static_cast<unsigned char>(out);
}

TEST(CodePage, UpperCaseMatchesGlibc) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b) {
    const auto ch = IconvToUnicode(static_cast<unsigned char>(b));
    unsigned char expected = static_cast<unsigned char>(b);
    if (ch) {
      const auto upper = IconvFromUnicode(static_cast<char32_t>(std::towupper(static_cast<wint_t>(*ch))));
      if (upper) expected = *upper;
    }
    EXPECT_EQ(UpperByte(static_cast<unsigned char>(b)), expected) << "byte 0x" << std::hex << b;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(CodePage, UpperCaseSpotChecks) {
  EXPECT_EQ(UpperCase("az\xE0\xFF\xB8\xA2\xB5 1"), "AZ\xC0\xDF\xA8\xA1\xB5 1");  // µ stays
  EXPECT_EQ(UpperCase(""), "");
}

TEST(CodePage, UnicodeTableMatchesGlibc) {
  for (int b = 0; b < 256; ++b) {
    const auto ch = IconvToUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(UnicodeOf(static_cast<unsigned char>(b)), ch.value_or(0xFFFD)) << "byte 0x" << std::hex << b;
    if (ch) {
      EXPECT_EQ(ByteOf(*ch), static_cast<unsigned char>(b)) << "byte 0x" << std::hex << b;
    }
  }
}

TEST(CodePage, Trim) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""}, {"   ", ""}, {" \t\x01 A B\x20\x1F", "A B"}, {"\x21", "\x21"}, {std::string("\0A\0", 3), "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.out) << '[' << c.in << ']';
}

// Every byte, alone and in one line of them all, against glibc's converter to UTF-8; a
// control shown as its picture (but a tab), else as it is.
TEST(CodePage, EveryByteToUtf8MatchesGlibc) {
  std::string all, expected;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char in[] = {static_cast<char>(byte), 0};
    char out[8] = {};
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    char* inp = const_cast<char*>(in);
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const bool converted = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    const std::string utf8 = converted ? std::string(out, outp) : "\xEF\xBF\xBD";
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, in[0])), utf8) << "byte 0x" << std::hex << b;
    all += in[0];
    expected += utf8;
    std::string shown;
    Cp1251ToUtf8Into(std::string(1, in[0]), shown, Controls::Pictured);
    const bool control = (byte < 0x20 && byte != '\t') || byte == 0x7F;
    // U+2400 + byte, U+2421 for DELETE: E2 90 80+byte, E2 90 A1.
    const std::string picture = {'\xE2', '\x90', static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte)};
    EXPECT_EQ(shown, control ? picture : utf8) << "byte 0x" << std::hex << b;
  }
  EXPECT_EQ(Cp1251ToUtf8(all), expected);
  std::string reused = "left over from a longer line before";
  Cp1251ToUtf8Into("\xC0", reused);
  EXPECT_EQ(reused, "А");
}

TEST(CodePage, Utf8Conversions) {
  EXPECT_EQ(Cp1251ToUtf8("\xCA\xE8\xE4\xE8\xF0\xE8\xF8"), "Кидириш");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");  // undefined byte shows as U+FFFD
  EXPECT_EQ(Utf8ToCp1251("Кидириш № 5"), "\xCA\xE8\xE4\xE8\xF0\xE8\xF8 \xB9 5");
  // Uzbek letters the code page lacks fold to the letters the directory writes.
  EXPECT_EQ(Utf8ToCp1251("ҚқҒғҲҳ"), "\xCA\xEA\xC3\xE3\xD5\xF5");
  EXPECT_EQ(Utf8ToCp1251("日"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1251("\xC3"), std::nullopt);          // cut short
  EXPECT_EQ(Utf8ToCp1251("\xC0\x80"), std::nullopt);      // overlong
  EXPECT_EQ(Utf8ToCp1251("\xED\xA0\x80"), std::nullopt);  // surrogate
}

TEST(CodePage, QueryMarksWhatTheCodePageLacks) {
  EXPECT_EQ(QueryFromUtf8("ab Қ"), "ab \xCA");
  // Appended rather than added: GCC 12 at -O3 warns falsely (-Wrestrict) on "a" + string.
  EXPECT_EQ(QueryFromUtf8("a日 b"), std::string("a").append(UnmappableMark).append(" b"));
  EXPECT_EQ(QueryFromUtf8("\xFF"), std::string(UnmappableMark));
  // The mark survives trimming, so its word cannot shrink to a shorter word.
  EXPECT_EQ(Trim(UnmappableMark), UnmappableMark);
}

}  // namespace
}  // namespace velmorin

#pragma once
// Windows-1251, the code page of every text in the directory: case, trimming, Unicode.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmorin {

/// The code page's capital for a byte; bytes without one stay as they are.
unsigned char UpperByte(unsigned char byte);
/// The text with every byte upper-cased; the length never changes.
std::string UpperCase(std::string_view text);
/// The text without bytes up to 0x20 (blanks, controls) at either end.
std::string_view Trim(std::string_view text);

/// The character a byte stands for; 0x98, which the code page leaves undefined, is U+FFFD.
char32_t UnicodeOf(unsigned char byte);
/// The byte for a character, Uzbek letters the code page lacks folded; nullopt when it has none.
std::optional<unsigned char> ByteOf(char32_t ch);

/// Decodes the UTF-8 character at text[pos] and moves pos past it. nullopt for bad UTF-8: a
/// byte that begins no character, a sequence cut short, overlong or a surrogate; pos is then
/// past the lead byte and the continuation bytes before the fault.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

/// Code-page text as UTF-8, for showing it.
std::string Cp1251ToUtf8(std::string_view text);
/// How the conversion to UTF-8 writes control characters: as they are, or (all but tab) as
/// their pictures U+2400..U+241F and U+2421, so a line shows as one line and no byte reaches
/// a terminal as a command.
enum class Controls { AsIs, Pictured };
/// The character a byte shows as: UnicodeOf, or with Pictured a control's picture.
char32_t ShownOf(unsigned char byte, Controls controls);
/// Cp1251ToUtf8 into a reused string, for converting many lines without allocating.
void Cp1251ToUtf8Into(std::string_view text, std::string& out, Controls controls = Controls::AsIs);
/// What the conversion from UTF-8 does with a character the code page lacks, or bad UTF-8.
enum class Unmappable {
  Fail,  ///< the whole conversion fails
  Mark,  ///< the character becomes UnmappableMark (or the sign it is typed for, see QueryFromUtf8)
};
/// UTF-8 text in the code page; nullopt when it is not UTF-8 or holds a character the code
/// page lacks, unless the policy marks those.
std::optional<std::string> Utf8ToCp1251(std::string_view text, Unmappable policy = Unmappable::Fail);

/// Stands in for a character the code page lacks: 0x98, the one byte the code page leaves
/// undefined, so no text of it holds the mark (the search makes a word with it match nothing).
/// Trimming keeps it, so a word of marks stays a word.
inline constexpr std::string_view UnmappableMark = "\x98";
/// A typed query in the code page; each character it lacks (or bad UTF-8) becomes UnmappableMark,
/// but the acute accent ´ becomes ’ and the primes ʹ ʺ become ' and ", the signs they stand for.
std::string QueryFromUtf8(std::string_view text);

}  // namespace velmorin

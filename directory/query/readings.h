#pragma once
// What a query may have meant when it finds nothing as typed: Latin script, the keyboard left
// on the Latin layout, Е typed for Ё and У for Ў, an entry's Ь left out, telephone numbers written
// as people write them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmorin {

/// Most readings kept for one word (why this number: see readings.cpp).
inline constexpr std::size_t MaxReadings = 32;
/// Longest word that is read in other ways; a longer one is no name or street anyone typed.
inline constexpr std::size_t MaxReadWordSize = 256;
/// Fewest digits that make a word of digits and + - ( ) . a telephone number.
inline constexpr std::size_t MinNumberDigits = 5;
/// Digits of a local telephone number (3-2-2); a longer typed number ends with one.
inline constexpr std::size_t LocalNumberDigits = 7;
/// Most digits of a typed number (more are no telephone number), which bounds a number's walk.
inline constexpr std::size_t MaxNumberDigits = 64;

/// One query word and what it may stand for.
struct WordReadings {
  /// Display-form readings (upper case, code page), the literal word first; empty for a number.
  std::vector<std::string> texts;
  /// A telephone number's digits; empty for a word.
  std::string digits;
  /// A part of a typed word cut at a full stop or a comma, so other than what was typed.
  bool cut = false;
  /// Only the literal is read yet (texts holds it alone); ReadWord reads the rest. A search of
  /// many words reads a word's readings only when it needs them: a query costs its lead.
  bool pending = false;
  /// Whether the word may have been typed on the wrong layout (no full stop cut it).
  bool keys = true;
};

/// The words of a query, in order, each with its readings.
using Readings = std::vector<WordReadings>;

/// A position and a length in a display line.
using Span = std::pair<std::size_t, std::size_t>;

/// The query's words, split as the search splits them, each once, with their readings; empty
/// when blank. Deferred: every word but a number is left pending (ReadWord reads it).
enum class Deferred { No, Yes };
Readings QueryReadings(std::string_view query, Deferred deferred = Deferred::No);
/// The same from the query upper-cased (UpperCase) and its words (SplitWords of it).
Readings ReadingsOf(std::string_view upper, const std::vector<std::string>& words, Deferred deferred);
/// The word with all its readings: itself unless it is pending.
WordReadings ReadWord(const WordReadings& word);
/// Whether a word (display form) is in no record of a file written with shift: it holds a
/// character outside the code page, or the shift itself, which stores as a separator.
bool MatchesNothing(std::string_view word, unsigned char shift);
/// Whether the query may mean something its literal words do not, so a second search of a
/// file written with shift can help: never when a word holds that shift or UnmappableMark.
bool HasOtherReadings(const Readings& readings, unsigned char shift);
/// Whether every word, in at least one of its readings, is inside the display record; false when blank.
bool IsSimilar(std::string_view record, const Readings& readings);
/// Whether text begins, after one blank or none, with a currency word (СЎМ, СУМ, SO'M, SUM,
/// РУБ, in either case, any apostrophe, not followed by a letter): the digits just before it
/// are an amount, never a telephone number.
bool CurrencyFollows(std::string_view text);
/// The first telephone number of text from position from on that the typed number finds (its last
/// 7 digits the local number, or all of them a run of its whole groups): its first to last digit.
std::optional<Span> FindNumber(std::string_view text, const WordReadings& number, std::size_t from = 0);
/// Fewest letters of a reading in which one typo is forgiven.
inline constexpr std::size_t MinTypoWord = 5;
/// The apostrophe's forms in the code page: ' ` ‘ ’ (ʻ and ʼ arrive as ‘ and ’) and the acute accent ´.
inline constexpr std::string_view Apostrophes = "'`\x91\x92\xB4";
/// The characters a telephone number is written with besides its digits (blanks aside).
inline constexpr std::string_view NumberJoiners = "+-().";
/// Whether one typo is forgiven in a reading: it has MinTypoWord characters or more, and is
/// not made only of digits, blanks and NumberJoiners, since a digit changed makes another
/// number (71-28 is not 71-24), not a misspelt one.
bool ForgivesTypo(std::string_view reading);
/// Whether a and b differ by at most one letter missing, extra or wrong, or two neighbours swapped.
bool WithinOneEdit(std::string_view a, std::string_view b);
/// Whether a text of pattern's length, one less or one more, starting at from (of which avail
/// bytes may be read) is within one edit of pattern; the same for one ending at to (avail bytes
/// before it). One pass over the bytes for all three lengths, as a lead tests its hits.
bool OneEditFrom(std::string_view pattern, const char* from, std::size_t avail);
bool OneEditTo(std::string_view pattern, const char* to, std::size_t avail);
/// The first place of text that holds pattern with at most one such typo; nullopt if none.
std::optional<Span> FindWithTypo(std::string_view text, std::string_view pattern);
/// Where the readings and numbers that match stand in a display line; sorted, overlaps merged. A
/// word none of whose readings stands in the line is shown where it stands with one typo.
std::vector<Span> MatchSpans(std::string_view line, const Readings& readings);
/// The spans sorted by start, overlapping or touching ones joined, empty ones dropped.
void JoinSpans(std::vector<Span>& spans);
/// The Russian layout's upper-case character on the key that types latin on the Latin layout; 0 if none.
char RussianKeyFor(char latin);

}  // namespace velmorin

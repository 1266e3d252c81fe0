#pragma once
// What a query may have meant when it finds nothing as typed: Latin script, the keyboard left
// on the Latin layout, Е typed for Ё and У for Ў, an entry's Ь left out, telephone numbers written
// as people write them. Their neighbours: telephone_numbers.h (a number's shapes), typos.h (one
// typo forgiven), spans.h (where the readings stand in a line), keyboard.h (the layouts' keys).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmorin {

/// Most readings kept for one word (why this number: see readings.cpp).
inline constexpr std::size_t MaxReadings = 32;
/// Longest word that is read in other ways; a longer one is no name or street anyone typed.
inline constexpr std::size_t MaxReadWordSize = 256;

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
/// The apostrophe's forms in the code page: ' ` ‘ ’ (ʻ and ʼ arrive as ‘ and ’) and the acute accent ´.
inline constexpr std::string_view Apostrophes = "'`\x91\x92\xB4";

}  // namespace velmorin

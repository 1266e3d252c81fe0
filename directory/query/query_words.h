#pragma once
// A query's words as the search matches them: split, upper-cased, and in stored form.

#include <string>
#include <string_view>
#include <vector>

#include "directory/text/codec.h"

namespace velmorin {

/// The bytes that part a query's words: the blank, and what text pasted from a spreadsheet or a
/// document puts between words: a tab, a line break (LF or CR) and the no-break space (0xA0).
inline constexpr std::string_view QueryBlanks = " \t\n\r\xA0";
inline constexpr bool IsQueryBlank(char c) noexcept { return QueryBlanks.find(c) != std::string_view::npos; }

/// The query's words parted by QueryBlanks, upper-cased and trimmed, in display form.
std::vector<std::string> QueryWords(std::string_view query);
/// The same words of a query already upper-cased (UpperCase), so that one pass upper-cases it.
std::vector<std::string> SplitWords(std::string_view upper);
/// Words in stored form with a file's shift. A word holding the shift or UnmappableMark
/// becomes one that holds a separator, which matches nothing.
std::vector<std::string> StoredWords(const std::vector<std::string>& words, unsigned char shift);
/// The query's words in stored form: StoredWords(QueryWords(query), shift).
std::vector<std::string> SearchWords(std::string_view query, unsigned char shift = CodecShift);

}  // namespace velmorin

#pragma once
// A query's words as the search matches them: split, upper-cased, and in stored form.

#include <string>
#include <string_view>
#include <vector>

#include "directory/text/codec.h"

namespace velmorin {

/// The query's blank-separated words, upper-cased and trimmed, in display form.
std::vector<std::string> QueryWords(std::string_view query);
/// Words in stored form with a file's shift. A word holding the shift or UnmappableMark
/// becomes one that holds a separator, which matches nothing.
std::vector<std::string> StoredWords(const std::vector<std::string>& words, unsigned char shift);
/// The query's words in stored form: StoredWords(QueryWords(query), shift).
std::vector<std::string> SearchWords(std::string_view query, unsigned char shift = CodecShift);

}  // namespace velmorin

#include "directory/record_spans.h"

#include "directory/query/query_words.h"
#include "directory/text/codepage.h"

namespace velmorin {

std::vector<TextSpan> QuerySpans::Of(std::string_view text, RecordKind kind) const {
  if (kind != RecordKind::Exact) {
    if (!readings_) readings_ = QueryReadings(query_);
    return MatchSpans(UpperCase(text), *readings_);
  }
  if (!words_) words_ = QueryWords(query_);
  upper_.assign(text);
  for (char& c : upper_) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  std::vector<TextSpan> spans;
  const std::string_view upper(upper_);
  for (const std::string& word : *words_) {
    for (std::size_t at = upper.find(word); at != std::string_view::npos; at = upper.find(word, at + 1)) {
      spans.emplace_back(at, word.size());
    }
  }
  return spans;
}

}  // namespace velmorin

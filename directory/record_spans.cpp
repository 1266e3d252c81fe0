#include "directory/record_spans.h"

#include "directory/query/spans.h"
#include "directory/text/codepage.h"

namespace velmorin {

std::vector<TextSpan> QuerySpans::Of(std::string_view text, RecordKind kind) const {
  if (kind != RecordKind::Exact) {
    if (!readings_) {
      // A line shown may hold any word in any of its readings: each read in full, once.
      Readings read;
      read.reserve(query_.readings().size());
      for (std::size_t i = 0; i < query_.readings().size(); ++i) read.push_back(query_.Read(i));
      readings_ = std::move(read);
    }
    return MatchSpans(UpperCase(text), *readings_);
  }
  upper_.assign(text);
  for (char& c : upper_) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  std::vector<TextSpan> spans;
  const std::string_view upper(upper_);
  for (const std::string& word : query_.words()) {
    for (std::size_t at = upper.find(word); at != std::string_view::npos; at = upper.find(word, at + 1)) {
      spans.emplace_back(at, word.size());
    }
  }
  return spans;
}

}  // namespace velmorin

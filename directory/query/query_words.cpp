#include "directory/query/query_words.h"

#include "directory/text/codepage.h"

namespace velmorin {

std::vector<std::string> QueryWords(std::string_view query) { return SplitWords(UpperCase(query)); }

std::vector<std::string> SplitWords(std::string_view upper) {
  std::string_view rest = Trim(upper);
  std::vector<std::string> words;
  while (!rest.empty()) {
    const std::size_t blank = rest.find_first_of(QueryBlanks);
    const std::string_view piece = Trim(rest.substr(0, blank));
    if (!piece.empty()) words.emplace_back(piece);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return words;
}

std::vector<std::string> StoredWords(const std::vector<std::string>& words, unsigned char shift) {
  std::vector<std::string> stored;
  stored.reserve(words.size());
  for (std::string word : words) {
    // A character the code page lacks becomes the shift, which stores as a separator: a word
    // holding either could only match across two records, so it matches none.
    for (char& c : word) {
      if (c == UnmappableMark.front()) c = static_cast<char>(shift);
    }
    stored.push_back(EncodeWord(word, shift));
  }
  return stored;
}

std::vector<std::string> SearchWords(std::string_view query, unsigned char shift) {
  return StoredWords(QueryWords(query), shift);
}

}  // namespace velmorin

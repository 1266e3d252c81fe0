#include "window/word_spans.h"

#include <memory>
#include <string>

#include "directory/text/codepage.h"
#include "directory/query/readings.h"
#include "directory/query/spans.h"
#include "directory/search.h"

namespace velmorin {
namespace {

class WordFinder {
 public:
  explicit WordFinder(std::vector<std::string> words) : words_(std::move(words)) {}

  Spans operator()(std::string_view line) {
    // One buffer for every line of the search: no allocation once it has grown.
    upper_.assign(line);
    for (char& c : upper_) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    Spans spans;
    const std::string_view text(upper_);
    for (const std::string& word : words_) {
      for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        spans.emplace_back(at, word.size());
      }
    }
    return spans;
  }

 private:
  std::vector<std::string> words_;
  std::string upper_;
};

}  // namespace

SpanFunction WordSpans(const PreparedQuery& query) {
  // Shared, so that copies of the function share one buffer instead of copying the words.
  auto finder = std::make_shared<WordFinder>(query.words());
  return [finder](std::string_view line) { return (*finder)(line); };
}

SpanFunction ReadingSpans(const PreparedQuery& query) {
  // Every word read in full: a line shown may hold any of them in any of its readings.
  auto read = std::make_shared<Readings>();
  read->reserve(query.readings().size());
  for (std::size_t i = 0; i < query.readings().size(); ++i) read->push_back(query.Read(i));
  std::shared_ptr<const Readings> readings = std::move(read);
  return [readings](std::string_view line) { return MatchSpans(UpperCase(line), *readings); };
}

}  // namespace velmorin

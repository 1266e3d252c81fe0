/*
 * Turns a query's words into sorted, disjoint spans of one display line. Numbers go through
 * FindNumber, other words through exact search and then FindWithTypo; the hits share one vector,
 * which JoinSpans puts in order once at the end.
 */
#include "directory/query/spans.h"

#include <algorithm>

#include "directory/query/telephone_numbers.h"
#include "directory/query/typos.h"
#include "directory/text/codepage.h"

namespace velmorin {

std::vector<Span> MatchSpans(std::string_view line, const Readings& readings) {
  std::vector<Span> spans;
  WordReadings read;  // a pending word, read
  for (const auto& given : readings) {
    if (given.pending) read = ReadWord(given);
    const WordReadings& word = given.pending ? read : given;
    if (!word.digits.empty()) {
      for (auto span = FindNumber(line, word); span; span = FindNumber(line, word, span->first + span->second)) {
        spans.push_back(*span);
      }
      continue;
    }
    if (word.texts.front().find(UnmappableMark) != std::string::npos) continue;
    const std::size_t before = spans.size();
    for (const auto& text : word.texts) {
      // Stepping by one byte finds overlapping hits too: ANA in ANANA gives (0,3) and (2,3), later
      // joined to (0,5).
      for (std::size_t at = line.find(text); at != std::string_view::npos; at = line.find(text, at + 1)) {
        spans.emplace_back(at, text.size());
      }
    }
    for (const auto& text : word.texts) {
      // before excludes earlier words' hits, so one word's match does not stop another's typo
      // search.
      if (spans.size() != before) break;  // found as read, or with one typo in its likeliest reading
      if (!ForgivesTypo(text)) continue;
      for (auto span = FindWithTypo(line, text); span;) {
        spans.push_back(*span);
        const std::size_t next = span->first + std::max<std::size_t>(span->second, 1);
        span = FindWithTypo(line.substr(next), text);
        // FindWithTypo counted from next, so the start is moved back to line's positions.
        if (span) span->first += next;
      }
    }
  }
  JoinSpans(spans);
  return spans;
}

void JoinSpans(std::vector<Span>& spans) {
  std::erase_if(spans, [](const Span& span) { return span.second == 0; });
  // Also keeps the final resize from adding a span to an empty vector.
  if (spans.size() < 2) return;
  std::sort(spans.begin(), spans.end());
  std::size_t kept = 0;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    Span& last = spans[kept];
    const std::size_t end = last.first + last.second;
    if (spans[i].first <= end) {
      // max keeps a span that holds the next one whole: (0,8) and (2,3) stay (0,8).
      last.second = std::max(end, spans[i].first + spans[i].second) - last.first;
    } else {
      spans[++kept] = spans[i];
    }
  }
  spans.resize(kept + 1);
}

}  // namespace velmorin

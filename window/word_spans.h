#pragma once
// Where a result line holds the words to highlight.

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/query/prepared_query.h"
#include "directory/query/spans.h"  // JoinSpans, for the spans of a line

namespace velmorin {

/// Pieces of a line as (start, length), counted in bytes of the code-page line, which are
/// also its characters on screen.
using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
/// The pieces of one code-page line to highlight.
using SpanFunction = std::function<Spans(std::string_view codePageLine)>;

/// Every occurrence of each word of the code-page query in the upper-cased line; they may overlap.
SpanFunction WordSpans(const PreparedQuery& query);

/// Where a similar entry holds what a word of the code-page query may have meant: the reading
/// of each word that matched, and the whole of a telephone number.
SpanFunction ReadingSpans(const PreparedQuery& query);

}  // namespace velmorin

#pragma once
// Where a query's readings stand in a display line: the spans the window shows in bold.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/query/readings.h"

namespace velmorin {

/// A position and a length in a display line.
using Span = std::pair<std::size_t, std::size_t>;

/// Where the readings and numbers that match stand in a display line; sorted, overlaps merged. A
/// word none of whose readings stands in the line is shown where it stands with one typo.
std::vector<Span> MatchSpans(std::string_view line, const Readings& readings);
/// The spans sorted by start, overlapping or touching ones joined, empty ones dropped.
void JoinSpans(std::vector<Span>& spans);

}  // namespace velmorin

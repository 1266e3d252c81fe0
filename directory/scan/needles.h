#pragma once
// What the similar and the typo leads share about their needles: how often they occur in a
// sample, and the fewest that find the same records.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "directory/scan/finder.h"

namespace velmorin {

/// Hits of the needles in the sample, each counted without overlap.
std::size_t CountHits(const std::vector<Finder>& needles, std::string_view sample);

/// The needles, sorted and without repeats, none inside another (the shorter one is kept): a
/// record that holds a longer one holds the shorter.
std::vector<std::string> Minimal(std::vector<std::string> needles);

}  // namespace velmorin

#pragma once
// What the similar and the typo leads share about their needles: how often they occur in a
// sample, and the fewest that find the same records.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "directory/scan/finder.h"
#include "directory/text/codec.h"

namespace velmorin {

/// Whether a needle in stored form holds a separator: it could only match across two records,
/// so it is in none.
inline bool InNoRecord(std::string_view stored) { return stored.find(RecordSeparator) != std::string_view::npos; }

/// Hits of the needles in the sample, each counted without overlap.
std::size_t CountHits(const std::vector<Finder>& needles, std::string_view sample);

/// The needles, sorted and without repeats, none inside another (the shorter one is kept): a
/// record that holds a longer one holds the shorter.
std::vector<std::string> Minimal(std::vector<std::string> needles);

}  // namespace velmorin

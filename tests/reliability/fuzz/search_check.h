#pragma once
// One search input checked against the obvious oracle: shared by the fuzz target and its replay test.

#include <string>
#include <string_view>

namespace velmorin::testing {

/// Bytes in front of the query and the file: sizes, faults and how the sink ends the search.
inline constexpr std::size_t FuzzHeaderSize = 7;

/// Runs the search that input describes with small, default and mixed options, through an
/// in-memory source; returns "" when every run matched the model, else what went wrong.
std::string CheckSearchInput(std::string_view input);

}  // namespace velmorin::testing

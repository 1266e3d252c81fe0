#pragma once
// Where the window looks for the directory file: the working directory, then the installed one.

#include <string>
#include <utility>

namespace velmorin {

/// The places of the directory file, in the order they are tried.
struct DirectoryPlaces {
  /// One place, with nothing to fall back on (tests name their own file); not explicit, so that
  /// a file name stands for its place.
  DirectoryPlaces(std::string only) : first(std::move(only)) {}
  DirectoryPlaces(std::string tried, std::string otherwise) : first(std::move(tried)), fallback(std::move(otherwise)) {}

  /// The place a search opens: the first that is there (or that cannot be looked at, so that
  /// its open says why), else the first, whose open then says that the file is not found.
  /// Looks at the file system: off the window's thread.
  std::string Choose() const;

  std::string first;
  std::string fallback;  ///< empty: none
};

}  // namespace velmorin

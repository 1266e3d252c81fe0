#pragma once
// Where the window looks for the directory file: the working directory, then the installed one.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "directory/base/error.h"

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

  /// A search's failure as the user is told of it: a file not found, with a place to fall back
  /// on, was in neither place (Choose passes over only a place that holds nothing).
  std::exception_ptr Told(std::exception_ptr error) const;

  std::string first;
  std::string fallback;  ///< empty: none
};

/// The path as the user can find the file by it, whatever the working directory; the path as
/// given when the working directory cannot be told.
std::string WholePath(const std::string& path);

/// The directory file is in none of the places looked in: the open's failure, and the places.
class MissingFromPlaces : public DirectoryError {
 public:
  MissingFromPlaces(const DirectoryError& missing, std::vector<std::string> places)
      : DirectoryError(missing), places_(std::move(places)) {}

  const std::vector<std::string>& places() const noexcept { return places_; }

 private:
  std::vector<std::string> places_;
};

}  // namespace velmorin

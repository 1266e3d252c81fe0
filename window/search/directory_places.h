#pragma once
// Where the window looks for the directory file: the library's rule (directory/io/places.h),
// with the file opened in the window as its named place.

#include <memory>
#include <mutex>
#include <string>

#include "directory/io/places.h"

namespace velmorin {

/// The places of the directory file. Copies share the file opened in the window, so that the
/// window, its searches and its file check all go to the same file once one is opened.
class DirectoryPlaces {
 public:
  /// One place, with nothing to fall back on (tests name their own file, a file opened);
  /// not explicit, so that a file name stands for its place.
  DirectoryPlaces(std::string only);
  /// The places of the rule.
  explicit DirectoryPlaces(PlaceRule rule);

  /// The place a search opens, by the rule (see FindDirectoryFile, whose errors it raises).
  /// Looks at the file system: off the window's thread.
  Place Find() const;
  /// The file of Find.
  std::string Choose() const { return Find().file; }

  /// From now on file is the only place, for this object and its copies.
  void Open(std::string file) const;

 private:
  struct Shared {
    mutable std::mutex lock;
    PlaceRule rule;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace velmorin

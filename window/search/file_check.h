#pragma once
// The directory file looked at before any search: is it there, readable, a file, a directory
// file? Reads at most its first MiB, and only when it changed.

#include <cstdint>
#include <optional>
#include <string>

#include "window/search/directory_places.h"

namespace velmorin {

/// What is wrong with the directory file, if anything.
enum class FileProblem { None, Missing, Unreadable, NotAFile, Empty, NotDirectory };

/// Why the file is checked: it decides whether the verdict goes to the status line.
enum class CheckFor { StartUp, Focus, Search, Opened };

/// What a check of the file was asked with: the searches asked for until then, and why.
struct CheckTag {
  std::uint64_t asked = 0;
  CheckFor reason = CheckFor::StartUp;
  friend bool operator==(const CheckTag&, const CheckTag&) = default;
};

/// What tells one state of a file from another: a new file, size, time or type.
struct FileIdentity {
  bool there = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0;
  unsigned mode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileVerdict {
  std::string path;   ///< the whole path of the file checked (the first place when none is there)
  std::string tried;  ///< every place tried, for a missing file
  FileIdentity identity;
  FileProblem problem = FileProblem::None;
  std::string reason;  ///< the system's message for an unreadable file
  /// For a file of entries: the shift a search reads it with when it will say that it cannot
  /// tell the file's shift (ResultSink::ShiftUntold); empty when it tells it.
  std::optional<unsigned char> shiftUntold;
  /// True when the problem is in what the file holds: a search would list what is no entry.
  bool Foreign() const noexcept { return problem == FileProblem::NotDirectory; }
};

/// Checks the file the places lead to. When it is the file of before, with the same identity,
/// before's verdict comes back unread. shiftGiven: the searches read with a shift given them,
/// so none says it cannot tell the file's. Blocks on the file system: off the window's thread.
FileVerdict CheckDirectoryFile(const DirectoryPlaces& places, const std::optional<FileVerdict>& before,
                               bool shiftGiven = false);

}  // namespace velmorin

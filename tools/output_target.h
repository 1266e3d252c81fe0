#pragma once
// Where a tool's output goes: the path resolved once to an open folder and a name in it.

#include <optional>
#include <string>
#include <sys/stat.h>

#include "directory/io/descriptor.h"

namespace velmorin {

/// The folder and name a path leads to once its links are followed, and the node found there.
/// Everything after acts on the folder's descriptor, so a path changed meanwhile changes nothing.
/// Its links are followed as WalkPath follows them (path_walk.h), the rule the input keeps too.
class OutputTarget {
 public:
  /// Resolves path; raises DirectoryError when a folder on the way cannot be opened or is missing.
  explicit OutputTarget(const std::string& path);

  /// Why nothing may be written there (a refused link, a node that is no regular file); empty
  /// when the output may go there.
  const std::string& refusal() const noexcept { return refusal_; }
  /// The node at the name when it was resolved; none when the name is free.
  const std::optional<struct stat>& existing() const noexcept { return existing_; }
  /// The folder, open; syncable() when it was opened for reading and so can be synced.
  int folder() const noexcept { return folder_.get(); }
  bool syncable() const noexcept { return syncable_; }
  const std::string& name() const noexcept { return name_; }
  /// The path as named, for messages.
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
  Descriptor folder_;
  bool syncable_ = false;
  std::string name_;
  std::optional<struct stat> existing_;
  std::string refusal_;
};

}  // namespace velmorin

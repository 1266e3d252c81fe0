#include "tools/output_target.h"

#include <fcntl.h>

#include "tools/path_walk.h"

namespace velmorin {

// The walk looks at every link on the way, in the folders as well as at the end, before it
// is followed.
OutputTarget::OutputTarget(const std::string& path) : path_(path) {
  WalkedPath walked = WalkPath(path, PathUse::Write);
  folder_ = std::move(walked.folder);
  name_ = std::move(walked.name);
  existing_ = walked.node;
  refusal_ = std::move(walked.refusal);
  if (!refusal_.empty()) return;
  if (existing_ && !S_ISREG(existing_->st_mode)) refusal_ = "not a regular file";
  // Opened for reading so that it can be synced after the rename; a folder that may be searched
  // but not listed is still written to, only not synced.
  const int readable = ::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0) folder_ = Descriptor(readable), syncable_ = true;
}

}  // namespace velmorin

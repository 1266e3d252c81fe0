#include "tools/output_target.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "directory/base/error.h"

namespace velmorin {
namespace {

// The kernel's own bound on links followed in one lookup.
constexpr int MaxLinks = 40;

// A path split at its last slash: the folder ("/" kept for the root, "." for none) and the name.
std::pair<std::string, std::string> Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  std::string name = path.substr(slash + 1);
  // "dir/" names the folder itself, which is no regular file; "." says so when it is looked at.
  if (name.empty()) name = ".";
  return {slash == 0 ? "/" : path.substr(0, slash), name};
}

// The kernel's rule for links in sticky folders that others may write to (protected symlinks).
bool MayFollow(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

}  // namespace

void OutputTarget::OpenFolder(int at, const std::string& folder) {
  // Opened for reading so that it can be synced after the rename; a folder that may be searched
  // but not listed is still written to, only not synced.
  int fd = ::openat(at, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  syncable_ = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw DirectoryError::FromErrno(errno, path_);
  folder_ = Descriptor(fd);
}

OutputTarget::OutputTarget(const std::string& path) : path_(path) {
  auto [folder, name] = Split(path);
  OpenFolder(AT_FDCWD, folder);
  name_ = std::move(name);
  for (int hops = 0; hops <= MaxLinks; ++hops) {
    struct stat node {};
    if (::fstatat(folder_.get(), name_.c_str(), &node, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;  // a new file
      throw DirectoryError::FromErrno(errno, path_);
    }
    if (!S_ISLNK(node.st_mode)) {
      existing_ = node;
      if (!S_ISREG(node.st_mode)) refusal_ = "not a regular file";
      return;
    }
    struct stat here {};
    if (::fstat(folder_.get(), &here) != 0) throw DirectoryError::FromErrno(errno, path_);
    if (!MayFollow(node, here)) {
      refusal_ = "a link another user made in a shared folder, not followed";
      return;
    }
    char link[PATH_MAX];
    const ssize_t size = ::readlinkat(folder_.get(), name_.c_str(), link, sizeof link);
    if (size < 0) throw DirectoryError::FromErrno(errno, path_);
    if (static_cast<std::size_t>(size) == sizeof link) throw DirectoryError::FromErrno(ENAMETOOLONG, path_);
    auto [to, toName] = Split(std::string(link, static_cast<std::size_t>(size)));
    // Relative to the link's folder; openat ignores the folder for an absolute path.
    if (to != ".") OpenFolder(folder_.get(), to);
    name_ = std::move(toName);
  }
  throw DirectoryError::FromErrno(ELOOP, path_);
}

}  // namespace velmorin

#include "tools/output_target.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "directory/base/error.h"

namespace velmorin {
namespace {

// The kernel's own bound on links followed in one lookup.
constexpr int MaxLinks = 40;

// The kernel's rule for links in sticky folders that others may write to (protected symlinks),
// kept here whether or not the kernel keeps it.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Puts the components of path on the stack, the first on top; "." and empty ones go. A path
// ending in a slash names a folder: "." stands for it, to be refused as no regular file.
void Push(const std::string& path, std::vector<std::string>& stack) {
  if (path.ends_with('/')) stack.push_back(".");
  std::size_t end = path.size();
  while (end > 0) {
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    std::string part = path.substr(begin, end - begin);
    if (!part.empty() && part != ".") stack.push_back(std::move(part));
    if (slash == std::string::npos) break;
    end = slash;
  }
}

// The folder reached from walked (empty for the working directory) through name, as text:
// walked never holds a link (a link's target is walked in its stead), so ".." may drop the
// last folder named.
std::string Enter(const std::string& walked, const std::string& name) {
  if (name == ".." && !walked.empty() && !walked.ends_with("..")) {
    if (walked == "/") return walked;
    const std::size_t slash = walked.rfind('/');
    return slash == std::string::npos ? "" : walked.substr(0, slash == 0 ? 1 : slash);
  }
  if (walked.empty()) return name;
  return walked + (walked.ends_with('/') ? "" : "/") + name;
}

}  // namespace

Descriptor OutputTarget::Open(int at, const char* name, int flags) const {
  const int fd = ::openat(at, name, flags | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw DirectoryError(Failure::Write, errno, path_);
  return Descriptor(fd);
}

// Walks the path one component at a time, so that every link on the way, in the folders as
// well as at the end, is looked at before it is followed.
OutputTarget::OutputTarget(const std::string& path) : path_(path) {
  if (path.empty()) throw DirectoryError(Failure::Write, ENOENT, path_);
  folder_ = Open(AT_FDCWD, path.starts_with('/') ? "/" : ".", O_PATH);
  // The folder reached so far as a path, to name the one that is missing.
  std::string walked = path.starts_with('/') ? "/" : "";
  std::vector<std::string> rest;
  Push(path, rest);
  if (rest.empty()) rest.push_back(".");
  for (int links = 0; !rest.empty();) {
    std::string name = std::move(rest.back());
    rest.pop_back();
    const bool last = rest.empty();
    struct stat node {};
    if (::fstatat(folder_.get(), name.c_str(), &node, AT_SYMLINK_NOFOLLOW) != 0) {
      // A missing folder on the way is the one to make, not the file.
      if (errno == ENOENT && !last) {
        throw DirectoryError(Failure::Write, ENOENT, "the folder " + Enter(walked, name) + " does not exist", path_);
      }
      if (errno != ENOENT) throw DirectoryError(Failure::Write, errno, path_);
      name_ = std::move(name);  // a new file
      break;
    }
    if (S_ISLNK(node.st_mode)) {
      struct stat here {};
      if (::fstat(folder_.get(), &here) != 0) throw DirectoryError(Failure::Write, errno, path_);
      if (!MayFollow(node, here)) {
        refusal_ = "a link another user made in a shared folder, not followed";
        return;
      }
      if (++links > MaxLinks) throw DirectoryError(Failure::Write, ELOOP, path_);
      char link[PATH_MAX];
      const ssize_t size = ::readlinkat(folder_.get(), name.c_str(), link, sizeof link);
      if (size < 0) throw DirectoryError(Failure::Write, errno, path_);
      if (static_cast<std::size_t>(size) == sizeof link) throw DirectoryError(Failure::Write, ENAMETOOLONG, path_);
      const std::string to(link, static_cast<std::size_t>(size));
      if (to.empty()) throw DirectoryError(Failure::Write, ENOENT, path_);
      // Relative to the link's folder, or to the root.
      if (to.starts_with('/')) folder_ = Open(AT_FDCWD, "/", O_PATH), walked = "/";
      const std::size_t before = rest.size();
      Push(to, rest);
      if (rest.size() == before && last) rest.push_back(".");  // a link to "/" or "."
      continue;
    }
    if (last) {
      name_ = std::move(name);
      existing_ = node;
      if (!S_ISREG(node.st_mode)) refusal_ = "not a regular file";
      break;
    }
    if (!S_ISDIR(node.st_mode)) {
      throw DirectoryError(Failure::Write, ENOTDIR, Enter(walked, name) + " is not a folder", path_);
    }
    folder_ = Open(folder_.get(), name.c_str(), O_PATH | O_NOFOLLOW);
    walked = Enter(walked, name);
  }
  // Opened for reading so that it can be synced after the rename; a folder that may be searched
  // but not listed is still written to, only not synced.
  const int readable = ::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0) folder_ = Descriptor(readable), syncable_ = true;
}

}  // namespace velmorin

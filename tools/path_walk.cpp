#include "tools/path_walk.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

#include "directory/base/error.h"
#include "tools/command_line.h"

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

bool InProc(int folder) {
  struct statfs fs {};
  return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// One walk of one path.
class Walk {
 public:
  Walk(const std::string& path, PathUse use)
      : path_(path), use_(use), failure_(use == PathUse::Read ? Failure::Open : Failure::Write) {}

  WalkedPath Run() {
    WalkedPath to;
    if (path_.empty()) throw DirectoryError(failure_, ENOENT, path_);
    to.folder = Open(AT_FDCWD, path_.starts_with('/') ? "/" : ".");
    // The folder reached so far as a path, to name the one that is missing.
    std::string walked = path_.starts_with('/') ? "/" : "";
    std::vector<std::string> rest;
    Push(path_, rest);
    if (rest.empty()) rest.push_back(".");
    for (int links = 0; !rest.empty();) {
      std::string name = std::move(rest.back());
      rest.pop_back();
      const bool last = rest.empty();
      struct stat node {};
      if (::fstatat(to.folder.get(), name.c_str(), &node, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && !last) {
          // A missing folder on the way is the one to make, not the file.
          if (use_ == PathUse::Read) throw DirectoryError(failure_, ENOENT, path_);
          throw DirectoryError(failure_, ENOENT, "the folder " + Enter(walked, name) + " does not exist", path_);
        }
        if (errno != ENOENT) throw DirectoryError(failure_, errno, path_);
        to.name = std::move(name);  // free: a new file
        return to;
      }
      if (S_ISLNK(node.st_mode)) {
        struct stat here {};
        if (::fstat(to.folder.get(), &here) != 0) throw DirectoryError(failure_, errno, path_);
        if (!MayFollow(node, here)) {
          WalkedPath refused;
          refused.refusal = RefusedLink;
          return refused;
        }
        if (last && use_ == PathUse::Read && InProc(to.folder.get())) {
          to.name = std::move(name);
          to.openFileLink = true;
          return to;
        }
        if (++links > MaxLinks) throw DirectoryError(failure_, ELOOP, path_);
        char link[PATH_MAX];
        const ssize_t size = ::readlinkat(to.folder.get(), name.c_str(), link, sizeof link);
        if (size < 0) throw DirectoryError(failure_, errno, path_);
        if (static_cast<std::size_t>(size) == sizeof link) throw DirectoryError(failure_, ENAMETOOLONG, path_);
        const std::string target(link, static_cast<std::size_t>(size));
        if (target.empty()) throw DirectoryError(failure_, ENOENT, path_);
        // Relative to the link's folder, or to the root.
        if (target.starts_with('/')) to.folder = Open(AT_FDCWD, "/"), walked = "/";
        const std::size_t before = rest.size();
        Push(target, rest);
        if (rest.size() == before && last) rest.push_back(".");  // a link to "/" or "."
        continue;
      }
      if (last) {
        to.name = std::move(name);
        to.node = node;
        return to;
      }
      if (!S_ISDIR(node.st_mode)) {
        if (use_ == PathUse::Read) throw DirectoryError(failure_, ENOTDIR, path_);
        throw DirectoryError(failure_, ENOTDIR, Enter(walked, name) + " is not a folder", path_);
      }
      to.folder = Open(to.folder.get(), name.c_str());
      walked = Enter(walked, name);
    }
    return to;  // not reached: the last name returns
  }

 private:
  Descriptor Open(int at, const char* name) const {
    const int fd = ::openat(at, name, O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw DirectoryError(failure_, errno, path_);
    return Descriptor(fd);
  }

  const std::string& path_;
  PathUse use_;
  Failure failure_;
};

}  // namespace

WalkedPath WalkPath(const std::string& path, PathUse use) { return Walk(path, use).Run(); }

InputFile OpenInput(const std::string& path) {
  if (path == "-") {
    Descriptor in(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!in) throw DirectoryError(Failure::Open, errno, StandardInputName);
    return {std::move(in), {}};
  }
  WalkedPath walked = WalkPath(path, PathUse::Read);
  if (!walked.refusal.empty()) return {{}, std::move(walked.refusal)};
  if (!walked.node && !walked.openFileLink) throw DirectoryError(Failure::Open, ENOENT, path);
  // O_NOFOLLOW: a link put in the name's place since it was looked at is not followed; a link
  // of /proc is left to the kernel, which follows it to the open file it stands for.
  const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (walked.openFileLink ? 0 : O_NOFOLLOW);
  Descriptor fd(::openat(walked.folder.get(), walked.name.c_str(), flags));
  if (!fd) throw DirectoryError(Failure::Open, errno, path);
  return {std::move(fd), {}};
}

}  // namespace velmorin

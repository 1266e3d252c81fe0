#include "tools/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/base/error.h"
#include "tools/signal_cleanup.h"

namespace velmorin {
namespace {

constexpr std::size_t FlushAt = 1 << 20;
constexpr std::string_view TempSuffix = ".XXXXXX";
// The kernel's own bound on links followed in one lookup.
constexpr int MaxLinks = 40;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The temporary's pattern beside target: the target's name, cut so that the suffix still fits.
std::string TempPattern(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  std::string name = target.substr(dir.size());
  name.resize(std::min(name.size(), NAME_MAX - TempSuffix.size()));
  return dir + name + std::string(TempSuffix);
}

}  // namespace

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops <= MaxLinks; ++hops) {
    char link[PATH_MAX];
    const ssize_t size = ::readlink(current.c_str(), link, sizeof link);
    if (size < 0) {
      if (errno == EINVAL || errno == ENOENT) return current;  // no link (yet)
      throw DirectoryError(Failure::Write, errno, path);
    }
    if (static_cast<std::size_t>(size) == sizeof link) throw DirectoryError(Failure::Write, ENAMETOOLONG, path);
    const std::string to(link, static_cast<std::size_t>(size));
    current = to.starts_with('/') ? to : DirectoryOf(current) + to;
  }
  throw DirectoryError(Failure::Write, ELOOP, path);
}

AtomicFile::AtomicFile(const std::string& path, WriteCall write)
    : path_(path), target_(FollowLinks(path)), write_(write ? std::move(write) : WriteCall(::write)) {
  mode_t mode;
  struct stat old;
  if (::stat(target_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string pattern = TempPattern(target_);
  {
    const SignalsHeld held;
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw DirectoryError(Failure::Write, errno, path_);
    temp_ = std::move(pattern);
    RegisterTemporary(temp_.c_str());
  }
  // mkstemp makes the file private; give it the old file's mode, or the one a new file gets.
  if (::fchmod(fd_, mode) != 0) {
    const int code = errno;
    Discard();
    throw DirectoryError(Failure::Write, code, path_);
  }
  pending_.reserve(FlushAt);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (temp_.empty()) return;
  const SignalsHeld held;
  ::unlink(temp_.c_str());
  ForgetTemporary(temp_.c_str());
  temp_.clear();
}

void AtomicFile::Write(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= FlushAt) Flush();
}

void AtomicFile::Flush() {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    const ssize_t put = write_(fd_, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw DirectoryError(Failure::Write, put < 0 ? errno : ENOSPC, path_);
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  pending_.clear();
}

void AtomicFile::Commit() {
  Flush();
  if (::fsync(fd_) != 0) throw DirectoryError(Failure::Write, errno, path_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw DirectoryError(Failure::Write, errno, path_);
  const SignalsHeld held;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw DirectoryError(Failure::Write, errno, path_);
  ForgetTemporary(temp_.c_str());
  temp_.clear();
}

}  // namespace velmorin

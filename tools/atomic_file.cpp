#include "tools/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/error.h"

namespace velmorin {
namespace {
constexpr std::size_t FlushAt = 1 << 20;
}

AtomicFile::AtomicFile(std::string path, WriteCall write)
    : path_(std::move(path)), write_(write ? std::move(write) : WriteCall(::write)) {
  std::string pattern = path_ + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw DirectoryError::FromErrno(errno, path_);
  temp_ = pattern;
  // mkstemp makes the file private; give it the mode a new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
  pending_.reserve(FlushAt);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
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
    if (put <= 0) throw DirectoryError::FromErrno(put < 0 ? errno : ENOSPC, path_);
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  pending_.clear();
}

void AtomicFile::Commit() {
  Flush();
  if (::fsync(fd_) != 0) throw DirectoryError::FromErrno(errno, path_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw DirectoryError::FromErrno(errno, path_);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) throw DirectoryError::FromErrno(errno, path_);
  temp_.clear();
}

}  // namespace velmorin

#include "directory/io/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/base/error.h"

namespace velmorin {

namespace {

int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw DirectoryError(Failure::Open, errno, path);
  return fd;
}

}  // namespace

FileSource::FileSource(std::string path) : FileSource(OpenForReading(path), path) {}

FileSource::FileSource(int fd, std::string path) : path_(std::move(path)), fd_(fd) {
  struct stat st {};
  const bool known = ::fstat(fd_, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    // A folder opens for reading and fails only at its first read; the failure is the open's.
    ::close(fd_);
    throw DirectoryError(Failure::Open, EISDIR, path_);
  }
  if (known && S_ISREG(st.st_mode)) {
    // A file with blocks on disk knows its size; a pseudo-file (procfs, sysfs) has none, and
    // its size (0, or a page) says nothing of its content, so only its reads tell the end.
    if (st.st_blocks > 0) sizeHint_ = st.st_size;
    // The scan reads front to back once; tell the kernel to read ahead generously.
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::Read(char* dest, std::size_t size) {
  if (ended_ || size == 0) return 0;
  ssize_t got;
  do {
    got = ::read(fd_, dest, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw DirectoryError(Failure::Read, errno, path_);
  position_ += got;
  // At the size the file gave, its size again saves the empty read, unless it has grown.
  if (got == 0 || (sizeHint_ >= 0 && position_ >= sizeHint_ && !Grew())) ended_ = true;
  return static_cast<std::size_t>(got);
}

bool FileSource::Grew() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return true;  // unknown: the next read tells
  if (st.st_size <= position_) return false;
  sizeHint_ = st.st_size;
  return true;
}

bool FileSource::AtEnd() const { return ended_; }

PositionalSource* FileSource::Positional() { return sizeHint_ >= 0 ? this : nullptr; }

std::size_t FileSource::ReadAt(char* dest, std::size_t size, std::uint64_t offset) {
  ssize_t got;
  do {
    got = ::pread(fd_, dest, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw DirectoryError(Failure::Read, errno, path_);
  return static_cast<std::size_t>(got);
}

// The size at the open; a range search reads its last range until a read returns nothing.
std::uint64_t FileSource::SizeHint() const { return static_cast<std::uint64_t>(std::max(sizeHint_, 0LL)); }

bool FileSource::EndsAt(std::uint64_t offset) const {
  if (sizeHint_ < 0 || offset < static_cast<std::uint64_t>(sizeHint_)) return false;
  struct stat st {};
  return ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= offset;
}

bool FileSource::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
  position_ = 0;
  ended_ = false;
  return true;
}

}  // namespace velmorin

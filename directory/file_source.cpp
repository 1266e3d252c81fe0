/*
 * Streams a file in order through a descriptor the object owns, raising DirectoryError when
 * opening or reading fails.
 */
#include "directory/byte_source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/error.h"

namespace velmorin {

FileSource::FileSource(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw DirectoryError::FromErrno(errno, path_);
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    size_ = st.st_size;
    ended_ = size_ == 0;
    // The scan reads front to back once; tell the kernel to read ahead generously.
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::Read(char* dest, std::size_t size) {
  // A zero-size request must stop here, or its 0 result would be taken for the end.
  if (ended_ || size == 0) return 0;
  ssize_t got;
  do {
    got = ::read(fd_, dest, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw DirectoryError::FromErrno(errno, path_);
  position_ += got;
  // With size_ 10, reads of 6 and 4 bytes end the source at the second, without an empty read.
  if (got == 0 || (size_ >= 0 && position_ >= size_)) ended_ = true;
  return static_cast<std::size_t>(got);
}

bool FileSource::AtEnd() const { return ended_; }

}  // namespace velmorin

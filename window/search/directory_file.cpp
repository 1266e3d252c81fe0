#include "window/search/directory_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/base/error.h"
#include "directory/io/descriptor.h"

namespace velmorin {

std::string NotAFileMessage(unsigned mode) {
  if (S_ISDIR(mode)) return MessageFor(Failure::Open, EISDIR);
  if (S_ISFIFO(mode)) return "Is a pipe, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a file";
  return "Not a regular file";
}

CountingSource::CountingSource(std::unique_ptr<ByteSource> inner, ReadProgress& progress)
    : inner_(std::move(inner)), positional_(inner_->Positional()), progress_(progress) {
  progress_.size.store(positional_ != nullptr ? positional_->SizeHint() : 0, std::memory_order_relaxed);
}

std::size_t CountingSource::Read(char* dest, std::size_t size) {
  const std::size_t got = inner_->Read(dest, size);
  progress_.done.fetch_add(got, std::memory_order_relaxed);
  return got;
}

std::size_t CountingSource::ReadAt(char* dest, std::size_t size, std::uint64_t offset) {
  const std::size_t got = positional_->ReadAt(dest, size, offset);
  const std::uint64_t whole = progress_.size.load(std::memory_order_relaxed);
  const bool nearStart = whole > 0 && offset < whole / 4;
  // Several threads read at once: one of them, alone, starts the next pass's count.
  std::uint64_t done = progress_.doneAt.load(std::memory_order_relaxed);
  while (true) {
    const bool anotherPass = nearStart && done > whole - whole / 4;
    if (progress_.doneAt.compare_exchange_weak(done, anotherPass ? got : done + got, std::memory_order_relaxed)) {
      if (anotherPass) progress_.pass.fetch_add(1, std::memory_order_relaxed);
      return got;
    }
  }
}

bool CountingSource::Rewind() {
  if (!inner_->Rewind()) return false;
  // A pass in sequence that read on from the file's start reads it again.
  if (progress_.done.load(std::memory_order_relaxed) > 0) progress_.pass.fetch_add(1, std::memory_order_relaxed);
  progress_.done.store(0, std::memory_order_relaxed);
  progress_.doneAt.store(0, std::memory_order_relaxed);
  return true;
}

std::optional<double> ReadProgress::Share() const {
  const std::uint64_t whole = size.load(std::memory_order_relaxed);
  if (whole == 0) return std::nullopt;
  // Ranges read a little past their ends.
  return static_cast<double>(std::min(Done(), whole)) / static_cast<double>(whole);
}

std::unique_ptr<ByteSource> OpenDirectoryFile(const std::string& fileName) {
  // Without O_NONBLOCK, opening a pipe waits for a writer, for good if none comes. The type is
  // then told by the descriptor, so the file checked is the file read.
  Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0) {
    const int failure = errno;
    // A socket cannot be opened at all; its type, looked up only for the message, says why.
    if (failure == ENXIO && ::stat(fileName.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      throw DirectoryError(Failure::Open, failure, NotAFileMessage(st.st_mode), fileName);
    }
    throw DirectoryError(Failure::Open, failure, fileName);
  }
  if (::fstat(fd.get(), &st) != 0) throw DirectoryError(Failure::Open, errno, fileName);
  // Only a regular file ends: a device may never do (/dev/zero), nor a pipe or a socket.
  if (!S_ISREG(st.st_mode)) {
    throw DirectoryError(Failure::Open, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, NotAFileMessage(st.st_mode), fileName);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw DirectoryError(Failure::Open, errno, fileName);
  auto source = std::make_unique<FileSource>(fd.get(), fileName);
  fd.Release();
  return source;
}

}  // namespace velmorin

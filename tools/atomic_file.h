#pragma once
// A file written whole or not at all: a temporary beside the target, renamed into place.

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velmorin {

/// The write(2) the file uses; tests put a failing one in its place.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

/// Collects bytes in a temporary file; Commit renames it over the target, otherwise it goes.
class AtomicFile {
 public:
  /// Creates the temporary beside path; raises DirectoryError.
  explicit AtomicFile(std::string path, WriteCall write = {});
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Appends bytes (buffered); raises DirectoryError.
  void Write(std::string_view bytes);
  /// Flushes, syncs and renames the temporary over the target; raises DirectoryError.
  void Commit();
  /// The temporary's name, while it exists.
  const std::string& temporaryPath() const noexcept { return temp_; }

 private:
  void Flush();
  std::string path_;
  std::string temp_;
  WriteCall write_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace velmorin

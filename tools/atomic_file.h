#pragma once
// A file written whole or not at all: a temporary beside the target, renamed into place.

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace velmorin {

/// The write(2) the file uses; tests put a failing one in its place.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

/// The file a path names once its symbolic links are followed (the path itself when it is no
/// link, even when it does not exist yet); raises DirectoryError.
std::string FollowLinks(const std::string& path);

/// Collects bytes in a temporary file; Commit renames it over the target, otherwise it goes,
/// also when SIGINT, SIGTERM or SIGHUP ends the program (see RemoveTemporaryOnSignals).
/// A target that is a symbolic link is replaced where the link points; an existing target's
/// mode is kept.
class AtomicFile {
 public:
  /// Creates the temporary beside path; raises DirectoryError.
  explicit AtomicFile(const std::string& path, WriteCall write = {});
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
  void Discard() noexcept;
  std::string path_;    // as named, for messages
  std::string target_;  // the file that changes
  std::string temp_;
  WriteCall write_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace velmorin

#pragma once
// The one failure of the search and the tools: what failed on which file, with the OS code.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velmorin {

/// What failed. Callers choose their words from this, never from the OS code.
enum class Failure {
  Open,              ///< opening the file to read it (a missing file among others)
  Read,              ///< reading it once open
  OverlongRecord,    ///< a record longer than the bound: the file is no directory file
  NotDirectoryFile,  ///< the file's content shows it is no directory file (the reason in the message)
  Write,             ///< making, writing, syncing or renaming a file the tools write
};

/// A failure on a file: what failed, the OS error code, a message text, and the file.
class DirectoryError : public std::runtime_error {
 public:
  /// An OS call's failure: the message is MessageFor(failure, code).
  DirectoryError(Failure failure, int code, std::string path);
  /// A failure with a message of its own.
  DirectoryError(Failure failure, int code, const std::string& message, std::string path);

  /// A record from offset on runs past bound bytes; the code is EOVERFLOW.
  static DirectoryError Overlong(std::uint64_t offset, std::size_t bound, std::string path);
  /// The file is no directory file, for reason; the code is EINVAL.
  static DirectoryError NotDirectoryFile(const std::string& reason, std::string path);

  Failure failure() const noexcept { return failure_; }
  /// The OS error code (errno); for the two failures of content, the one named above.
  int code() const noexcept { return code_; }
  /// The file the failure concerns, as it was named.
  const std::string& path() const noexcept { return path_; }
  /// True when the open found no file there: the failure whose remedy is to put the file in place.
  bool missing() const noexcept;

 private:
  Failure failure_;
  int code_;
  std::string path_;
};

/// The message text for a failure with an OS code: "File not found" for ENOENT, "Read error"
/// for EIO on opening or reading and "Write error" for EIO on writing, and so on.
std::string MessageFor(Failure failure, int code);

}  // namespace velmorin

#pragma once
// The one failure of the search: an input/output error on the directory file.

#include <stdexcept>
#include <string>

namespace velmorin {

/// An input/output failure: the OS error code, a message text, and the file it concerns.
class DirectoryError : public std::runtime_error {
 public:
  DirectoryError(int code, const std::string& message, std::string path);
  /// The OS error code (errno).
  int code() const noexcept { return code_; }
  /// The file the failure concerns, as it was named.
  const std::string& path() const noexcept { return path_; }

  /// The error for an OS failure with errno code on path; the message names the failure.
  static DirectoryError FromErrno(int code, std::string path);

 private:
  int code_;
  std::string path_;
};

/// The message text for an OS error code: "File not found" for ENOENT, and so on.
std::string MessageForErrno(int code);

}  // namespace velmorin

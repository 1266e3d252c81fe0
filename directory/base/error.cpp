/*
 * Builds the exceptions that carry a failure on a file, and their texts. The constructor for OS
 * failures takes its words from MessageFor, while the two named makers compose their own and set a
 * fixed code.
 */
#include "directory/base/error.h"

#include <cerrno>
#include <cstring>

namespace velmorin {

DirectoryError::DirectoryError(Failure failure, int code, std::string path)
    : DirectoryError(failure, code, MessageFor(failure, code), std::move(path)) {}

DirectoryError::DirectoryError(Failure failure, int code, const std::string& message, std::string path)
    : std::runtime_error(message), failure_(failure), code_(code), path_(std::move(path)) {}

DirectoryError DirectoryError::Overlong(std::uint64_t offset, std::size_t bound, std::string path) {
  // With offset 5000 and bound 1048576 the text reads "Record at byte 5000 is longer than 1048576
  // bytes: not a directory file".
  return DirectoryError(Failure::OverlongRecord, EOVERFLOW,
                        "Record at byte " + std::to_string(offset) + " is longer than " + std::to_string(bound) +
                            " bytes: not a directory file",
                        std::move(path));
}

DirectoryError DirectoryError::NotDirectoryFile(const std::string& reason, std::string path) {
  return DirectoryError(Failure::NotDirectoryFile, EINVAL, "not a directory file: " + reason, std::move(path));
}

// Both tests are needed: ENOENT can also come from a failed write, which putting the directory
// file in place would not cure.
bool DirectoryError::missing() const noexcept { return failure_ == Failure::Open && code_ == ENOENT; }

std::string MessageFor(Failure failure, int code) {
  switch (code) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES:
    case EPERM: return "Access denied";
    case EISDIR: return "Is a directory, not a file";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EIO: return failure == Failure::Write ? "Write error" : "Read error";
    // The returned string copies the text out of strerror's buffer, which a later call may
    // overwrite.
    default: return std::strerror(code);
  }
}

}  // namespace velmorin

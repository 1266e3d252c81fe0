#include "directory/base/error.h"

#include <cerrno>
#include <cstring>

namespace velmorin {

DirectoryError::DirectoryError(int code, const std::string& message, std::string path)
    : std::runtime_error(message), code_(code), path_(std::move(path)) {}

DirectoryError DirectoryError::FromErrno(int code, std::string path) {
  return DirectoryError(code, MessageForErrno(code), std::move(path));
}

std::string MessageForErrno(int code) {
  switch (code) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES:
    case EPERM: return "Access denied";
    case EISDIR: return "Is a directory, not a file";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EIO: return "Read error";
    default: return std::strerror(code);
  }
}

}  // namespace velmorin

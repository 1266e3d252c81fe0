#include "window/directory_places.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace velmorin {
namespace {

// True unless nothing is at path: a folder, or a file in a folder that cannot be entered,
// counts as there, and its open tells the user what is wrong with it.
bool There(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

std::string WholePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(path, failed);
  return failed ? path : whole.lexically_normal().string();
}

std::string DirectoryPlaces::Choose() const {
  if (fallback.empty() || There(first) || !There(fallback)) return first;
  return fallback;
}

}  // namespace velmorin

namespace velmorin {

std::exception_ptr DirectoryPlaces::Told(std::exception_ptr error) const {
  if (fallback.empty() || !error) return error;
  try {
    std::rethrow_exception(error);
  } catch (const DirectoryError& failure) {
    if (failure.missing()) return std::make_exception_ptr(MissingFromPlaces(failure, {first, fallback}));
  } catch (...) {
  }
  return error;
}

}  // namespace velmorin

/*
 * Locates files relative to the running executable through Linux's /proc/self/exe link.
 */
#include "directory/io/installed_file.h"

#include <filesystem>
#include <system_error>

namespace velmorin {

std::string InstalledFile(std::string_view fromBin) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  // Purely textual: /a/bin/x with ../share/f gives /a/share/f.
  return (self.parent_path() / fromBin).lexically_normal().string();
}

}  // namespace velmorin

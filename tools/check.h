#pragma once
// velmorin-pack --check: is a file from elsewhere a directory file, and what is in it.

#include <cstdio>
#include <optional>
#include <string>

namespace velmorin {

/// Reports on the file at path: records, shift, longest and empty records, the tail after the
/// last separator, records holding controls or 0x98. Returns 0 for a directory file; 2 with the
/// reason on err for anything else. forcedShift is --shift's value, instead of the detected one.
int CheckDirectoryFile(const std::string& path, std::FILE* out, std::FILE* err,
                       std::optional<unsigned char> forcedShift = std::nullopt);

}  // namespace velmorin

#pragma once
// A file installed with the running program, found from the program's own folder.

#include <string>
#include <string_view>

namespace velmorin {

/// fromBin, a path relative to the folder of the running executable, made whole and normal:
/// one binary finds its installed files under whatever prefix it was installed or packaged
/// to. Empty when the executable's own path cannot be read.
std::string InstalledFile(std::string_view fromBin);

}  // namespace velmorin

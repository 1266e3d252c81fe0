#pragma once
// velmorin-find: the console lookup.

#include <cstdio>
#include <string>
#include <vector>

namespace velmorin {

/// The directory file the installed programs ship, under the prefix they were built for.
inline constexpr const char* InstalledDirectoryFile = VELMORIN_INSTALLED_DIRECTORY_FILE;

/// Runs velmorin-find with its arguments (without the program name); returns the exit status:
/// 0 something found, 1 nothing found, 2 an error. flushEachLine is for a terminal.
int RunFind(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool flushEachLine);

}  // namespace velmorin

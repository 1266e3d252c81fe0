#pragma once
// velmorin-find: the console lookup.

#include <cstdio>
#include <string>
#include <vector>

namespace velmorin {

/// Where a live directory file installed with this program would be: share/velmorin-tel/velmorin.tel
/// beside the folder of the running executable, so that the programs find it under whatever
/// prefix they were installed to (the package installs none). Empty when the executable's own
/// path cannot be read. Found on first use, so a search given --file reads no link at start-up.
const std::string& InstalledDirectoryFile();

/// Runs velmorin-find with its arguments (without the program name); returns the exit status:
/// 0 something found, 1 nothing found, 2 an error. flushEachLine is for a terminal.
int RunFind(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool flushEachLine);

}  // namespace velmorin

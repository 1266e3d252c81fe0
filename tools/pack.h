#pragma once
// velmorin-pack: builds a directory file from a list of entries, or a demo directory.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/atomic_file.h"

namespace velmorin {

/// Runs velmorin-pack with its arguments (without the program name); returns the exit status.
/// Help goes to out, messages to err; write stands in for write(2) on the output in tests.
int RunPack(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, WriteCall write = {});

/// The program: a signal removes the temporary output, then RunPack on the standard streams.
int PackMain(int argc, char** argv);

}  // namespace velmorin

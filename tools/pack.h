#pragma once
// velmorin-pack: builds a directory file from a list of entries, or a demo directory.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/atomic_file.h"
#include "tools/progress.h"

namespace velmorin {

/// Runs velmorin-pack with its arguments (without the program name); returns the exit status.
/// Help goes to out, messages to err, and when err is a terminal the progress of a long run;
/// write stands in for write(2) on the output in tests, now for the clock of the progress.
int RunPack(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, WriteCall write = {},
            ProgressLine::Clock now = {});

/// The program: a signal removes the temporary output, then RunPack on the standard streams.
int PackMain(int argc, char** argv);

}  // namespace velmorin

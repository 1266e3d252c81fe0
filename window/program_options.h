#pragma once
// velmorin-tel's command line: its own two options, and the toolkit's, which it passes on.
// Read before the application object exists, so that --help and --version need no display.

#include <string>
#include <vector>

namespace velmorin {

/// What the command line asks for.
struct ProgramRun {
  enum class Action {
    Window,   ///< open the window (the toolkit takes its own options)
    Help,     ///< print Usage() and exit 0
    Version,  ///< print "velmorin-tel VERSION" and exit 0
    Refuse,   ///< print message, one line, on stderr and exit 2
  };
  Action action = Action::Window;
  std::string message;  ///< for Refuse: the whole line, with its hint to try --help
};

/// Reads the arguments after the program's name. An unknown option, a toolkit option without
/// its value, or any other argument is refused; --help wins over --version.
ProgramRun ReadCommandLine(const std::vector<std::string>& args);

/// The text --help prints.
const char* Usage();

}  // namespace velmorin

#pragma once
// velmorin-tel's command line: its own options and its one argument, read with the toolkit's
// parser. The toolkit's own options (-style, -platform, -name, -dograb, ...) are the toolkit's:
// its application object takes them out of the arguments before these are read.

#include <string>

#include <QString>
#include <QStringList>

#include "window/form/request.h"

namespace velmorin {

/// What the command line asks for.
struct ProgramRun {
  enum class Action {
    Window,   ///< open the window (or hand request to the one running)
    Help,     ///< print Usage() and exit 0
    Version,  ///< print "velmorin-tel VERSION" and exit 0
    Refuse,   ///< print message, one line, on stderr and exit 2
  };
  Action action = Action::Window;
  std::string message;  ///< for Refuse: the whole line, with its hint to try --help
  Request request;      ///< for Window
};

/// Reads the arguments after the program's name; a relative file is taken from workingFolder.
/// --help wins over --version, and both over any refusal: before the application object the
/// toolkit's options are still among the arguments, and --help and --version answer then,
/// without a display. Once the toolkit has taken its own, an unknown option, a missing value,
/// a second argument, an empty one, a link that is neither a file nor a telephone number, or a
/// query beside a telephone number is refused. The one argument is a file (a path, or a
/// file:// URI), a tel: link or a global number (+998 71 ...): a number becomes the query.
ProgramRun ReadCommandLine(const QStringList& args, const QString& workingFolder);

/// The text --help prints.
const char* Usage();

}  // namespace velmorin

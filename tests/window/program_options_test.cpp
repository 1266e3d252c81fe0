// velmorin-tel's command line: what each line asks for, and the exact line of a refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/program_options.h"

namespace velmorin::testing {
namespace {

using Action = ProgramRun::Action;

TEST(CommandLine, EachLineAndWhatItAsks) {
  // Rows hold the arguments without the program's name. They also fix which rule wins when several
  // meet: --help beats --version even when it comes second, and an unknown option is refused even
  // after --help, as in --help -x.
  const struct {
    std::vector<std::string> args;
    Action action;
    // Compared whole, so the quoting and the closing hint count too; empty in every row that is
    // not refused.
    std::string message;
  } cases[] = {
      {{}, Action::Window, ""},
      {{"--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--version", "--help"}, Action::Help, ""},
      // The toolkit's options, with one dash or two, a value apart or after "=".
      {{"-style", "Fusion"}, Action::Window, ""},
      {{"--style=Fusion", "-reverse"}, Action::Window, ""},
      {{"-platform", "offscreen", "--version"}, Action::Version, ""},
      {{"-qwindowgeometry", "600x400+10+10", "-display", ":1"}, Action::Window, ""},
      // A value that looks like an option is the option's value.
      {{"-qwindowtitle", "--help"}, Action::Window, ""},
      {{"--bogus"}, Action::Refuse, "velmorin-tel: unknown option '--bogus' (try velmorin-tel --help)"},
      {{"--help", "-x"}, Action::Refuse, "velmorin-tel: unknown option '-x' (try velmorin-tel --help)"},
      {{"--help=yes"}, Action::Refuse, "velmorin-tel: unknown option '--help=yes' (try velmorin-tel --help)"},
      {{"-h"}, Action::Refuse, "velmorin-tel: unknown option '-h' (try velmorin-tel --help)"},
      {{"-style"}, Action::Refuse, "velmorin-tel: option '-style' needs a value (try velmorin-tel --help)"},
      {{"-reverse=1"}, Action::Refuse, "velmorin-tel: option '-reverse' takes no value (try velmorin-tel --help)"},
      {{"velmorin.tel"},
       Action::Refuse,
       "velmorin-tel: takes no arguments, not 'velmorin.tel' (try velmorin-tel --help)"},
      {{"-"}, Action::Refuse, "velmorin-tel: takes no arguments, not '-' (try velmorin-tel --help)"},
      {{""}, Action::Refuse, "velmorin-tel: takes no arguments, not '' (try velmorin-tel --help)"},
  };
  for (const auto& [args, action, message] : cases) {
    // Brackets keep the arguments apart in the trace: a row with one empty argument reads
    // velmorin-tel [], a row with none just velmorin-tel.
    std::string line;
    for (const std::string& arg : args) line += " [" + arg + "]";
    SCOPED_TRACE("velmorin-tel" + line);
    const ProgramRun run = ReadCommandLine(args);
    // Expectations, not assertions: after a wrong action the message is still compared, and the
    // rows that follow still run.
    EXPECT_EQ(run.action, action);
    EXPECT_EQ(run.message, message);
  }
}

}  // namespace
}  // namespace velmorin::testing

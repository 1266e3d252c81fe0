// velmorin-tel's command line: what each line asks for, and the exact line of a refusal. The
// lines are as the program reads them once the toolkit has taken its own options out; before
// that, only --help and --version are acted on (options_check.sh runs the real program).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/app/program_options.h"

namespace velmorin::testing {
namespace {

using Action = ProgramRun::Action;

std::string Hint(const std::string& what) { return "velmorin-tel: " + what + " (try velmorin-tel --help)"; }

TEST(CommandLine, EachLineAndWhatItAsks) {
  const QString here = QStringLiteral("/srv/calls");
  const struct {
    std::vector<const char*> args;
    Action action;
    std::string message;
    Request request;
  } cases[] = {
      {{}, Action::Window, "", {}},
      {{"--help"}, Action::Help, "", {}},
      {{"--version"}, Action::Version, "", {}},
      {{"--version", "--help"}, Action::Help, "", {}},
      // Before the toolkit has taken its options, --help and --version answer whatever is
      // around them: the toolkit's options, with one dash or two, a value apart or after "=",
      // cannot be told from wrong ones then, and a toolkit option's value that reads --help is
      // --help.
      {{"-platform", "offscreen", "--version"}, Action::Version, "", {}},
      {{"-qwindowtitle", "--help"}, Action::Help, "", {}},
      {{"--help", "-x"}, Action::Help, "", {}},
      {{"-style", "--version", "-dograb", "-name", "x"}, Action::Version, "", {}},
      {{"--style=Fusion", "-reverse", "--help"}, Action::Help, "", {}},
      {{"--bogus"}, Action::Refuse, Hint("unknown option '--bogus'"), {}},
      {{"-h"}, Action::Refuse, Hint("unknown option '-h'"), {}},
      {{"-x", "--bogus=1"}, Action::Refuse, Hint("unknown option '-x'"), {}},
      // A typed argument's controls reach the terminal escaped, never as themselves.
      {{"--bo\x1b[2Jgus"}, Action::Refuse, Hint("unknown option '--bo\\e[2Jgus'"), {}},
      {{"a.tel", "b\nc\u009b.tel"}, Action::Refuse, Hint("takes one file or tel: link, not also 'b\\nc\\x9b.tel'"), {}},
      // Left over after the toolkit: its option without the value it needs stays behind.
      {{"-style"}, Action::Refuse, Hint("unknown option '-style'"), {}},
      {{"--help=yes"}, Action::Refuse, Hint("option '--help' takes no value"), {}},
      {{"--query"}, Action::Refuse, Hint("option '--query' needs a value"), {}},
      // A file: relative to the working folder, absolute, or a file:// URI; one only.
      {{"velmorin.tel"}, Action::Window, "", {"/srv/calls/velmorin.tel", ""}},
      {{"../city/./a b.tel"}, Action::Window, "", {"/srv/city/a b.tel", ""}},
      {{"/data/city.tel"}, Action::Window, "", {"/data/city.tel", ""}},
      {{"file:///data/city%20two.tel"}, Action::Window, "", {"/data/city two.tel", ""}},
      {{"file://localhost/data/city.tel"}, Action::Window, "", {"/data/city.tel", ""}},
      {{"--", "-odd.tel"}, Action::Window, "", {"/srv/calls/-odd.tel", ""}},
      {{"C:x.tel"}, Action::Window, "", {"/srv/calls/C:x.tel", ""}},
      {{"file://elsewhere/data/city.tel"},
       Action::Refuse,
       Hint("'file://elsewhere/data/city.tel' is a file on another machine"),
       {}},
      {{"https://example.org/city.tel"},
       Action::Refuse,
       Hint("cannot open 'https://example.org/city.tel': not a file of this machine"),
       {}},
      {{"a.tel", "b.tel"}, Action::Refuse, Hint("takes one file or tel: link, not also 'b.tel'"), {}},
      {{""}, Action::Refuse, Hint("an empty file name"), {}},
      {{"-"}, Action::Refuse, Hint("cannot search standard input ('-'): name a file"), {}},
      // A query, a number, a file with a query.
      {{"--query", "норбоев азиз"}, Action::Window, "", {"", "норбоев азиз"}},
      {{"--query=45-17"}, Action::Window, "", {"", "45-17"}},
      {{"-query", "x", "city.tel"}, Action::Window, "", {"/srv/calls/city.tel", "x"}},
      {{"tel:+998-71-123-45-67"}, Action::Window, "", {"", "+998711234567"}},
      {{"+998 71 123 45 67"}, Action::Window, "", {"", "+998711234567"}},
      {{"tel:nobody"}, Action::Refuse, Hint("'tel:nobody' is no telephone number"), {}},
      {{"--query", "x", "tel:1234567"},
       Action::Refuse,
       Hint("takes a query or a telephone number, not both: 'tel:1234567'"),
       {}},
  };
  for (const auto& [args, action, message, request] : cases) {
    std::string line;
    QStringList list;
    for (const char* arg : args) {
      line += std::string(" [") + arg + "]";
      list << QString::fromUtf8(arg);
    }
    SCOPED_TRACE("velmorin-tel" + line);
    const ProgramRun run = ReadCommandLine(list, here);
    EXPECT_EQ(run.action, action);
    EXPECT_EQ(run.message, message);
    EXPECT_EQ(run.request.file.toStdString(), request.file.toStdString());
    EXPECT_EQ(run.request.query.toStdString(), request.query.toStdString());
  }
}

}  // namespace
}  // namespace velmorin::testing

#pragma once
// What the console tools share: their options, --help and --version, and their one-line failures.

#include <cstdio>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmorin {

/// How messages name the standard input, which "-" stands for where a tool reads a file.
inline constexpr const char* StandardInputName = "standard input";

/// A wrong command line; the message is the line the tool prints, with a pointer to --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One option of a tool. A new option is one more row in the tool's table.
struct Option {
  std::string_view name;   ///< "--file"
  std::string_view alias;  ///< a short form of one letter such as "-s", or empty
  std::string_view needs;  ///< what its value is ("a path"); empty for an option without one
  /// Takes the value (empty for an option without one); may raise UsageError.
  std::function<void(const std::string& value)> take;
};

/// Calls each option's take in the order given and returns the other arguments, in theirs,
/// as getopt_long reads a command line: options and arguments in any order, "--" ends the
/// options, "-" alone is an argument, short forms bundle ("-sc"), a long name may be cut to
/// any unambiguous start ("--cou"), and a value follows as "--name VALUE", "--name=VALUE",
/// "-x VALUE" or "-xVALUE". Raises UsageError, with a message of one line, for an unknown or
/// ambiguous option, a missing or empty value, or a value given to an option without one.
/// Not for two threads at once: getopt_long keeps its place in globals.
std::vector<std::string> ParseOptions(const std::vector<std::string>& args, std::span<const Option> options);

/// The value of --shift: a control character a directory file may be written with, in
/// decimal or 0x hex. Raises UsageError for anything else.
unsigned char ShiftValue(const std::string& text);

/// A console tool's name and the streams it was given.
struct Tool {
  const char* name;
  std::FILE* out;
  std::FILE* err;

  /// Writes text to out and flushes it: 0, or 2 with a line on err when it could not be written.
  int Print(std::string_view text) const;
  /// "NAME VERSION" on out, with Print's status.
  int PrintVersion() const;
  /// "NAME: message; try --help" on err, one line: the usage would bury the message; returns 2.
  int Refuse(std::string_view message) const;
  /// "NAME: message" on err; returns 2.
  int Fail(std::string_view message) const;
  /// "NAME: message" on err, without a status. Every message goes through Escaped, so a
  /// control character in a file name or a refused character reaches no terminal raw.
  void Say(std::string_view message) const;
  /// Runs body; a UsageError, a DirectoryError or running out of memory becomes one line and 2.
  int Run(const std::function<int()>& body) const;
};

}  // namespace velmorin

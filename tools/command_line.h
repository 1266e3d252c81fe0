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

/// A wrong command line; the message is the line the tool prints, with a pointer to --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One option of a tool. A new option is one more row in the tool's table.
struct Option {
  std::string_view name;   ///< "--file"
  std::string_view alias;  ///< a short form such as "-s", or empty
  std::string_view needs;  ///< what its value is ("a path"); empty for an option without one
  /// Takes the value (empty for an option without one); may raise UsageError.
  std::function<void(const std::string& value)> take;
};

/// Calls each option's take in order and returns the other arguments. "--" ends the options,
/// a value follows as "--name VALUE" or "--name=VALUE", and "-" alone is an argument.
/// Raises UsageError for an unknown option or a missing value.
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
  /// Runs body; a UsageError, a DirectoryError or running out of memory becomes one line and 2.
  int Run(const std::function<int()>& body) const;
};

}  // namespace velmorin

/*
 * Splits a console tool's arguments into options and plain words, and turns failures into one line
 * on err and exit status 2. ParseOptions looks an option up in the caller's table and runs that
 * row's take, so results land wherever the callbacks put them. A UsageError raised while parsing,
 * also the one from ShiftValue, ends in Refuse when the parsing runs inside the body given to
 * Tool::Run.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "directory/base/error.h"
#include "directory/text/shift.h"

namespace velmorin {
namespace {

const Option* Find(std::span<const Option> options, std::string_view name) {
  for (const Option& option : options) {
    if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> ParseOptions(const std::vector<std::string>& args, std::span<const Option> options) {
  std::vector<std::string> rest;
  bool ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The size test lets "-" and an empty argument through as plain words.
    if (ended || arg.size() < 2 || arg[0] != '-') {
      rest.push_back(arg);
      continue;
    }
    if (arg == "--") {
      ended = true;
      continue;
    }
    // Only a long option is split at '=': "--shift=31" gives the name "--shift", while "-s=x"
    // stays whole and is refused as unknown.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Option* option = Find(options, name);
    if (option == nullptr) throw UsageError("unknown option '" + name + "'");
    if (option->needs.empty()) {
      if (equals != std::string::npos) throw UsageError("option '" + name + "' takes no value");
      option->take({});
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Taken as it stands, even with a leading '-': "--file --count" names a file "--count".
      value = args[++i];
    }
    if (value.empty()) throw UsageError("option '" + name + "' needs " + std::string(option->needs));
    option->take(value);
  }
  return rest;
}

unsigned char ShiftValue(const std::string& text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const char* const begin = text.data() + (hex ? 2 : 0);
  const char* const end = text.data() + text.size();
  unsigned value = 0;
  const auto [stop, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
  // A bare "0x" leaves begin == end, "12x" stops before end, and a number too big sets ec. The
  // candidates are compared before the cast, so 257 is refused and not cut down to 1.
  if (begin == end || ec != std::errc() || stop != end ||
      std::find(ShiftCandidates.begin(), ShiftCandidates.end(), value) == ShiftCandidates.end()) {
    throw UsageError("--shift wants a control character, 1 to 31 or 127 (decimal or 0x hex), not '" + text + "'");
  }
  return static_cast<unsigned char>(value);
}

int Tool::Print(std::string_view text) const {
  std::fwrite(text.data(), 1, text.size(), out);
  // A full disk may show only at the flush; ferror also remembers an earlier failed write.
  if (std::fflush(out) != 0 || std::ferror(out)) return Fail("cannot write the output");
  return 0;
}

int Tool::PrintVersion() const { return Print(std::string(name) + " " VELMORIN_VERSION "\n"); }

int Tool::Refuse(std::string_view message) const {
  std::fprintf(err, "%s: %.*s; try --help\n", name, static_cast<int>(message.size()), message.data());
  return 2;
}

int Tool::Fail(std::string_view message) const {
  std::fprintf(err, "%s: %.*s\n", name, static_cast<int>(message.size()), message.data());
  return 2;
}

int Tool::Run(const std::function<int()>& body) const {
  try {
    return body();
  } catch (const UsageError& e) {
    return Refuse(e.what());
  } catch (const DirectoryError& e) {
    // Sends out the results still buffered, so that they come before the error line.
    std::fflush(out);
    std::fprintf(err, "%s: %s: %s\n", name, e.path().c_str(), e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    // Nothing here may allocate: the stream is unbuffered and the text is fixed.
    std::fputs(name, err);
    std::fputs(": out of memory\n", err);
    return 2;
  }
}

}  // namespace velmorin

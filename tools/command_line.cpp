#include "tools/command_line.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
#include <new>

#include "directory/base/error.h"
#include "directory/text/shift.h"
#include "directory/text/escape.h"

namespace velmorin {
namespace {

// getopt_long's number for a row without a short form: above every letter.
constexpr int LongOnly = 0x100;

// The long name of an argument "--name" or "--name=VALUE", without its value.
std::string_view LongName(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// Why getopt_long refused arg, a long option, that matches no row or more than one.
std::string UnknownLong(std::string_view arg, std::span<const Option> options) {
  const std::string_view typed = LongName(arg);
  if (typed == "--") return "unknown option '" + std::string(arg) + "'";  // "--=VALUE": no name
  std::string matches;
  for (const Option& option : options) {
    if (!option.name.starts_with(typed)) continue;
    matches += (matches.empty() ? "" : ", ") + std::string(option.name);
  }
  if (matches.find(',') != std::string::npos) {
    return "ambiguous option '" + std::string(typed) + "' (" + matches + ")";
  }
  return "unknown option '" + std::string(typed) + "'";
}

}  // namespace

std::vector<std::string> ParseOptions(const std::vector<std::string>& args, std::span<const Option> options) {
  // getopt_long's tables: "--name" without its dashes, and the short forms, ':' first so that
  // a missing value is told from an unknown option.
  std::vector<std::string> names;
  names.reserve(options.size());
  std::vector<struct option> longs;
  std::string shorts = ":";
  for (std::size_t i = 0; i < options.size(); ++i) {
    const Option& row = options[i];
    names.emplace_back(row.name.substr(2));
    const int letter = row.alias.empty() ? LongOnly + static_cast<int>(i) : row.alias[1];
    if (!row.alias.empty()) shorts += std::string(1, row.alias[1]) + (row.needs.empty() ? "" : ":");
    longs.push_back({names.back().c_str(), row.needs.empty() ? no_argument : required_argument, nullptr, letter});
  }
  longs.push_back({nullptr, 0, nullptr, 0});
  const auto rowOf = [&](int letter) -> const Option* {
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (longs[i].val == letter) return &options[i];
    }
    return nullptr;
  };
  // getopt_long reorders the pointers, never the strings.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  static char program[] = "velmorin";
  argv.push_back(program);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);

  ::opterr = 0;  // the messages are the tool's own, one line each
  ::optind = 0;  // starts over, as for a new command line
  for (;;) {
    int longIndex = -1;  // stays -1 when a short form was read
    const int got = ::getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), &longIndex);
    if (got == -1) break;
    // The argument just read, where a refusal needs it: a refused long option always ends its
    // argument, and a missing value is always at the end of the command line.
    const std::string_view current = argv[::optind - 1];
    if (got == '?') {
      if (::optopt == 0) throw UsageError(UnknownLong(current, options));
      // A known letter is refused only when its long name was given a value.
      if (const Option* row = rowOf(::optopt)) throw UsageError("option '" + std::string(row->name) + "' takes no value");
      throw UsageError("unknown option '-" + std::string(1, static_cast<char>(::optopt)) + "'");
    }
    const Option* row = rowOf(got == ':' ? ::optopt : got);
    if (row == nullptr) throw UsageError("unknown option '" + std::string(current) + "'");  // not reached
    if (row->needs.empty()) {
      row->take({});
      continue;
    }
    if (got == ':' || ::optarg == nullptr || *::optarg == '\0') {
      // Named as typed: "-x" for a short form, else the long name in full.
      const bool typedShort = got == ':' ? !current.starts_with("--") : longIndex < 0;
      const std::string_view name = typedShort ? row->alias : row->name;
      throw UsageError("option '" + std::string(name) + "' needs " + std::string(row->needs));
    }
    row->take(::optarg);
  }
  return {argv.begin() + ::optind, argv.begin() + argc};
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
  Say(std::string(message) + "; try --help");
  return 2;
}

int Tool::Fail(std::string_view message) const {
  Say(message);
  return 2;
}

void Tool::Say(std::string_view message) const {
  const std::string line = std::string(name) + ": " + Escaped(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
}

int Tool::Run(const std::function<int()>& body) const {
  try {
    return body();
  } catch (const UsageError& e) {
    return Refuse(e.what());
  } catch (const DirectoryError& e) {
    std::fflush(out);
    return Fail(e.path() + ": " + e.what());
  } catch (const std::bad_alloc&) {
    // Nothing here may allocate: the stream is unbuffered and the text is fixed.
    std::fputs(name, err);
    std::fputs(": out of memory\n", err);
    return 2;
  }
}

}  // namespace velmorin

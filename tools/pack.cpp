#include "tools/pack.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

#include "directory/base/error.h"
#include "directory/search.h"
#include "directory/text/codec.h"
#include "tools/check.h"
#include "tools/command_line.h"
#include "tools/demo.h"
#include "tools/line_reader.h"
#include "tools/list_line.h"
#include "tools/output_target.h"
#include "tools/path_walk.h"
#include "tools/signal_cleanup.h"

namespace velmorin {
namespace {

constexpr const char* Usage =
    "usage: velmorin-pack [--cp1251] [--shift K] INPUT OUTPUT\n"
    "       velmorin-pack [--shift K] --demo N OUTPUT\n"
    "       velmorin-pack [--shift K] --check FILE\n"
    "Writes a directory file: one entry per line of INPUT (- for standard input; UTF-8, a\n"
    "byte-order mark allowed; or Windows-1251 with --cp1251), upper-cased and stored. Blanks\n"
    "and tabs at either end of a line are dropped and blank lines skipped; a list without\n"
    "entries is refused. OUTPUT, never the INPUT itself, is replaced whole or not at all,\n"
    "keeping its mode (without set-id bits) and, for root, its owner; it must be a regular\n"
    "file or new. A link, in INPUT or OUTPUT, is followed to the file it names, but not\n"
    "another user's link in a sticky shared folder.\n"
    "  --cp1251     INPUT is Windows-1251 text\n"
    "  --demo N     write N made-up entries instead of reading a list\n"
    "  --shift K    store with shift K (1 to 31 or 127, decimal or 0x hex) for a system that\n"
    "               reads another; the default is 5. With --check: the shift FILE should have\n"
    "  --check FILE report on a directory file from elsewhere: its records, its shift and how\n"
    "               sure that is, the longest and empty records, a tail in no record, records\n"
    "               holding control characters; exit 2 when it is not a directory file\n"
    "  --help, --version\n"
    "Exit status: 0 written, 2 error (the old OUTPUT is then unchanged).\n";

struct Options {
  bool cp1251 = false;
  std::optional<std::uint64_t> demo;
  std::optional<unsigned char> shift;
  bool check = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

std::uint64_t Count(const std::string& text) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw UsageError("--demo wants a count of entries, not '" + text + "'");
  }
  // Like an empty list: a directory that finds nothing is refused rather than written.
  if (n == 0) throw UsageError("--demo wants at least 1 entry, not '" + text + "'");
  return n;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  const Option table[] = {
      {"--cp1251", "", "", [&](const std::string&) { o.cp1251 = true; }},
      {"--demo", "", "a count of entries", [&](const std::string& v) { o.demo = Count(v); }},
      {"--shift", "", "a shift", [&](const std::string& v) { o.shift = ShiftValue(v); }},
      {"--check", "", "", [&](const std::string&) { o.check = true; }},
      {"--help", "", "", [&](const std::string&) { o.help = true; }},
      {"--version", "", "", [&](const std::string&) { o.version = true; }},
  };
  o.files = ParseOptions(args, table);
  if (o.help || o.version) return o;
  // FILE is an argument like any other, so --check, --shift and FILE go in any order.
  if (o.check) {
    if (o.files.empty()) throw UsageError("--check wants FILE, not 0 file name(s)");
    if (o.demo || o.cp1251 || o.files.size() > 1)
      throw UsageError("--check FILE takes no other file or option but --shift");
    return o;
  }
  if (o.demo && o.cp1251) throw UsageError("--demo writes made-up entries; --cp1251 is for a list");
  const std::size_t wanted = o.demo ? 1 : 2;
  if (o.files.size() != wanted) {
    throw UsageError(std::string(o.demo ? "--demo N wants OUTPUT" : "wants INPUT and OUTPUT") + ", not " +
                     std::to_string(o.files.size()) + " file name(s)");
  }
  return o;
}

void PutRecord(AtomicFile& out, std::string_view entry, unsigned char shift) {
  out.Write(EncodeWord(entry, shift));
  out.Write(std::string_view("\0", 1));
}

// The bytes a line of the list may have: an entry of the most characters a record holds, each
// of up to three bytes in UTF-8 (no character of the code page needs four), with room for
// blanks around it. A longer line is refused when it passes this, before it is read whole.
constexpr std::size_t LineBound = 4 * MaxRecordSize;

// The message saying why nothing is written, for the file named path, or empty.
std::string Refusal(const std::string& path, const std::string& why) {
  return why.empty() ? why : path + ": " + why + "; nothing was written";
}

// The same for target.
std::string Refusal(const OutputTarget& target, const struct stat* input) {
  std::string why = target.refusal();
  const auto& old = target.existing();
  if (why.empty() && input != nullptr && old && old->st_dev == input->st_dev && old->st_ino == input->st_ino) {
    why = "the output is the input file";
  }
  return Refusal(target.path(), why);
}

// What PackList and PackDemo are given besides their own arguments.
struct Run {
  const Tool& tool;
  unsigned char shift;
  const WriteCall& write;
  const ProgressLine::Clock& now;
};

int PackList(const Run& run, const std::string& named, const std::string& output, bool cp1251) {
  const Tool& tool = run.tool;
  const std::string input = named == "-" ? StandardInputName : named;
  // Its links followed under the same rule as the output's, for root in a shared folder.
  const InputFile in = OpenInput(named);
  if (!in.refusal.empty()) return tool.Fail(Refusal(input, in.refusal));
  struct stat inputNode {};
  if (::fstat(in.fd.get(), &inputNode) != 0) throw DirectoryError(Failure::Open, errno, input);
  // Compared on what was opened and what the output's name was resolved to, once: a path
  // changed in between changes neither.
  const OutputTarget target(output);
  if (const std::string why = Refusal(target, &inputNode); !why.empty()) return tool.Fail(why);
  AtomicFile out(target, run.write);
  LineReader lines(in.fd.get(), LineBound);
  const std::uint64_t size = S_ISREG(inputNode.st_mode) ? static_cast<std::uint64_t>(inputNode.st_size) : 0;
  ProgressLine progress(tool.name, tool.err, {.items = "lines", .totalBytes = size}, run.now);
  // A refusal starts on a line of its own, not after the progress.
  const auto fail = [&](const std::string& message) {
    progress.Clear();
    return tool.Fail(message);
  };
  std::string_view line;
  std::string entry;
  std::size_t records = 0;
  std::uint64_t bytes = 0;
  for (std::size_t number = 1;; ++number) {
    const LineReader::Got got = lines.Next(line, input);
    if (got == LineReader::Got::End) break;
    if (got == LineReader::Got::TooLong) {
      return fail(input + ":" + std::to_string(number) + ": refused: a line longer than " + std::to_string(LineBound) +
                  " bytes, more than the " + std::to_string(MaxRecordSize) + " characters a directory file allows");
    }
    std::string_view text = line;
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (number == 1 && !cp1251 && text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    if (const auto refused = EntryOfLine(text, cp1251, run.shift, entry)) {
      const std::string where = refused->column > 0 ? " at column " + std::to_string(refused->column) : "";
      return fail(input + ":" + std::to_string(number) + ": refused" + where + ": " + refused->why);
    }
    if (!entry.empty()) PutRecord(out, entry, run.shift), ++records;
    bytes += line.size() + 1;
    progress.Count(number, bytes);
  }
  // An empty list is far more often a mistake (a redirect that failed, the wrong file) than a
  // wish, and would silently replace a directory with one that finds nothing.
  if (records == 0) return fail(input + ": the list holds no entry; nothing was written");
  out.Commit();
  return 0;
}

int PackDemo(const Run& run, std::uint64_t count, const std::string& output) {
  const OutputTarget target(output);
  if (const std::string why = Refusal(target, nullptr); !why.empty()) return run.tool.Fail(why);
  AtomicFile out(target, run.write);
  ProgressLine progress(run.tool.name, run.tool.err, {.items = "entries", .totalItems = count}, run.now);
  std::uint64_t entries = 0, bytes = 0;
  DemoEntries(count, [&](std::string_view entry) {
    PutRecord(out, entry, run.shift);
    bytes += entry.size() + 1;
    progress.Count(++entries, bytes);
  });
  out.Commit();
  return 0;
}

}  // namespace

int RunPack(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, WriteCall write,
            ProgressLine::Clock now) {
  const Tool tool{"velmorin-pack", out, err};
  return tool.Run([&] {
    // Run bare, it says how it is used.
    if (args.empty()) {
      std::fputs(Usage, err);
      return 2;
    }
    const Options options = Parse(args);
    if (options.help) return tool.Print(Usage);
    if (options.version) return tool.PrintVersion();
    if (options.check) return CheckDirectoryFile(options.files[0], out, err, options.shift);
    const Run run{tool, options.shift.value_or(CodecShift), write, now};
    if (options.demo) return PackDemo(run, *options.demo, options.files[0]);
    return PackList(run, options.files[0], options.files[1], options.cp1251);
  });
}

int PackMain(int argc, char** argv) {
  RemoveTemporaryOnSignals();
  try {
    return RunPack({argv + 1, argv + argc}, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("velmorin-pack: out of memory\n", stderr);
    return 2;
  }
}

}  // namespace velmorin

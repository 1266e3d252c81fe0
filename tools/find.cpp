#include "tools/find.h"

#include <charconv>
#include <optional>

#include "directory/io/places.h"
#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/base/error.h"
#include "directory/search.h"
#include "tools/command_line.h"
#include "directory/text/escape.h"
#include "tools/path_walk.h"

namespace velmorin {
namespace {

// From the executable's folder to the installed live directory file, if one was installed:
// relative (the build takes it from the install layout), so that one binary serves every
// prefix it is installed under.
constexpr const char* DirectoryFileFromBin = VELMORIN_DIRECTORY_FILE_FROM_BIN;

// The usage after --file, whose lines name the installed file, known only at run time.
constexpr const char* UsageOptions =
    "  --shift K    read the file as written with shift K (1 to 31 or 127, decimal or 0x hex),\n"
    "               for a file too small to tell; without it the file's own shift is found\n"
    "  -b, --byte-offset\n"
    "               print before each entry OFFSET:, where its record starts in the file\n"
    "               (in bytes from its start; for standard input, from the stream's)\n"
    "  -c, --count  print only the number of entries found\n"
    "  --raw        print entries as their Windows-1251 bytes, not UTF-8 (in UTF-8, a control\n"
    "               character is shown as its picture, such as \xE2\x90\x8A for a line break)\n"
    "  -s, --similar\n"
    "               when no entry holds the words as typed, list similar ones (Latin script,\n"
    "               keyboard layout, Е for Ё and У for Ў, numbers as typed), saying so on stderr\n"
    "  --           ends the options, so a word may begin with '-'\n"
    "  --help, --version\n"
    "Exit status: 0 found, 1 nothing found, 2 error.\n";

}  // namespace

const std::string& InstalledDirectoryFile() {
  // Initialised once, at the first call, even if several threads make it together; the reference
  // returned stays good while the program runs.
  static const std::string file = InstalledFile(DirectoryFileFromBin);
  return file;
}

namespace {

std::string UsageText() {
  const std::string installed = InstalledDirectoryFile().empty()
                                    ? std::string(DirectoryFileFromBin) + " from this program's folder"
                                    : InstalledDirectoryFile();
  const std::string head =
      "usage: velmorin-find [--file PATH] [--shift K] [-b] [-c] [--raw] [-s] [--] WORD...\n"
      "Lists the directory entries that hold every WORD (the words as typed in the window).\n"
      "  --file PATH  the directory file, - for standard input; without it, velmorin.tel in\n"
      "               the working directory, else the file named by File= in [Directory] of\n"
      "               velmorin-tel/velmorin-tel.conf under $XDG_CONFIG_HOME (~/.config),\n"
      "               then under $XDG_CONFIG_DIRS (/etc/xdg), else one installed as\n";
  return head + "               " + Escaped(installed) + "\n" + UsageOptions;
}

struct Options {
  std::string file;
  std::optional<unsigned char> shift;
  bool byteOffset = false;
  bool count = false;
  bool raw = false;
  bool similar = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> words;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  const Option table[] = {
      {"--file", "", "a path", [&](const std::string& v) { o.file = v; }},
      {"--shift", "", "a shift", [&](const std::string& v) { o.shift = ShiftValue(v); }},
      {"--byte-offset", "-b", "", [&](const std::string&) { o.byteOffset = true; }},
      {"--count", "-c", "", [&](const std::string&) { o.count = true; }},
      {"--raw", "", "", [&](const std::string&) { o.raw = true; }},
      {"--similar", "-s", "", [&](const std::string&) { o.similar = true; }},
      {"--help", "", "", [&](const std::string&) { o.help = true; }},
      {"--version", "", "", [&](const std::string&) { o.version = true; }},
  };
  o.words = ParseOptions(args, table);
  return o;
}

// The file to search, by the places' rule; --file names the only place, taken as it is.
std::string DirectoryFile(const std::string& given) {
  if (!given.empty()) return given;
  return FindDirectoryFile(PlaceRule::Usual(InstalledDirectoryFile())).file;
}

// A failure to find the file, as one line that names every place and the way to name it.
int TellMissing(const Tool& tool, const MissingFromPlaces& missing) {
  return tool.Fail(PlacesLine(missing.places()) + ": " + missing.what() + "; " + std::string(HowToNameTheFile) +
                   ", or give --file PATH");
}

// The search of the file on standard input, "--file -": a pipe, or a file given with "<".
void SearchStandardInput(std::string_view query, ResultSink& sink, const SearchOptions& options) {
  FileSource source(OpenInput("-").fd.Release(), StandardInputName);
  SearchSource(query, source, StandardInputName, sink, options);
}

// Writes each found entry as a line; the one place that knows the sink's form.
class Printer final : public ResultSink {
 public:
  // Keeps a reference to options, which must outlive the printer; RunFind declares them in that
  // order.
  Printer(const Options& options, std::FILE* out, std::FILE* err, bool flushEachLine)
      : options_(options), out_(out), err_(err), flushEachLine_(flushEachLine) {}

  // Similar entries only when asked for, announced on err before the first.
  bool TakesSimilar() const override { return options_.similar; }
  void BeginSimilar() override {
    std::fputs("velmorin-find: no entry holds the words as typed; similar entries follow\n", err_);
  }


  // Said once, before any entry: the file is read with the default shift, perhaps wrongly.
  void ShiftUntold(unsigned char used) override {
    std::fprintf(err_,
                 "velmorin-find: the file's shift cannot be told; it is read with 0x%02X (give another with --shift)\n",
                 used);
  }

  // Said once, after the last entry: why no similar entry came, and that what was found is
  // what the file held before a cut.
  void Finished(const SearchSummary& summary) override {
    if (summary.similar == SimilarEnd::NeedRewind) {
      std::fputs("velmorin-find: no entry holds the words as typed; similar entries need a file, not a pipe\n", err_);
    } else if (summary.similar == SimilarEnd::NoneFound) {
      std::fputs("velmorin-find: no entry holds the words as typed, nor a similar one\n", err_);
    }
    if (summary.cut) {
      std::fprintf(err_,
                   "velmorin-find: the file became shorter while it was searched; entries after byte %llu were not "
                   "read\n",
                   static_cast<unsigned long long>(summary.cut->endedAt));
    }
  }

  std::size_t found() const { return found_; }

  // With --count it takes no text: the search counts the entries, decoding none, from its
  // first read on.
  SinkReply Progress() override { return options_.count ? SinkReply::Count : SinkReply::GoOn; }
  void Counted(std::uint64_t records) override { found_ += records; }

  SinkReply Record(const FoundRecord& record) override {
    ++found_;
    if (options_.count) return SinkReply::Count;
    const std::string_view line = record.text;
    if (options_.byteOffset) {
      char offset[24];
      char* const end = std::to_chars(offset, offset + sizeof offset - 1, record.offset).ptr;
      *end = ':';
      std::fwrite(offset, 1, static_cast<std::size_t>(end + 1 - offset), out_);
    }
    if (options_.raw) {
      std::fwrite(line.data(), 1, line.size(), out_);
      std::fputc('\n', out_);
    } else {
      // With its line end, in one call: each call takes the stream's lock, and the two took a
      // third of the calling thread printing every line of a broad search.
      Cp1251ToUtf8Into(line, shown_, Controls::Pictured);
      shown_ += '\n';
      std::fwrite(shown_.data(), 1, shown_.size(), out_);
    }
    if (flushEachLine_) std::fflush(out_);
    return SinkReply::GoOn;
  }

 private:
  const Options& options_;
  std::FILE* out_;
  std::FILE* err_;
  bool flushEachLine_;
  std::size_t found_ = 0;
  std::string shown_;
};

}  // namespace

int RunFind(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool flushEachLine) {
  const Tool tool{"velmorin-find", out, err};
  return tool.Run([&] {
    // Run bare, it says how it is used.
    if (args.empty()) {
      std::fputs(UsageText().c_str(), err);
      return 2;
    }
    const Options options = Parse(args);
    if (options.help) return tool.Print(UsageText());
    if (options.version) return tool.PrintVersion();
    if (options.words.empty()) return tool.Refuse("no WORD to look for");
    std::string typed;
    for (const std::string& word : options.words) {
      if (!typed.empty()) typed += ' ';
      typed += word;
    }
    std::string file;
    try {
      file = DirectoryFile(options.file);
    } catch (const MissingFromPlaces& missing) {
      return TellMissing(tool, missing);
    } catch (const NamedBySetting& wrong) {
      return tool.Fail(wrong.path() + " (File= in " + wrong.setting() + "): " + wrong.what());
    }
    Printer printer(options, out, err, flushEachLine);
    if (options.file == "-") {
      SearchStandardInput(QueryFromUtf8(typed), printer, {.shift = options.shift});
    } else {
      SearchDirectory(QueryFromUtf8(typed), file, printer, {.shift = options.shift});
    }
    if (options.count) std::fprintf(out, "%zu\n", printer.found());
    if (std::fflush(out) != 0 || std::ferror(out)) return tool.Fail("cannot write the results");
    return printer.found() > 0 ? 0 : 1;
  });
}

}  // namespace velmorin

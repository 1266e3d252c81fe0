#include "tools/find.h"

#include <optional>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/error.h"
#include "directory/search.h"

namespace velmorin {
namespace {

constexpr const char* Usage =
    "usage: velmorin-find [--file PATH] [--count] [--raw] [-s] [--] WORD...\n"
    "Lists the directory entries that hold every WORD (the words as typed in the window).\n"
    "  --file PATH  the directory file (default: velmorin.tel in the working directory)\n"
    "  --count      print only the number of entries found\n"
    "  --raw        print entries as their Windows-1251 bytes, not UTF-8\n"
    "  -s, --similar\n"
    "               when no entry holds the words as typed, list similar ones (Latin script,\n"
    "               keyboard layout, Е for Ё and У for Ў, numbers as typed), saying so on stderr\n"
    "  --           ends the options, so a word may begin with '-'\n"
    "Exit status: 0 found, 1 nothing found, 2 error.\n";

struct Options {
  std::string file{DirectoryFileName};
  bool count = false;
  bool raw = false;
  bool similar = false;
  std::vector<std::string> words;
};

// Parses args into options; returns an exit status when there is nothing to search.
std::optional<int> Parse(const std::vector<std::string>& args, Options& options, std::FILE* err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--count") {
      options.count = true;
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "-s" || arg == "--similar") {
      options.similar = true;
    } else if (arg == "--file" && i + 1 < args.size()) {
      options.file = args[++i];
    } else if (arg.starts_with("--file=")) {
      options.file = arg.substr(7);
    } else if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    } else {
      std::fprintf(err, "velmorin-find: unknown option '%s'\n%s", arg.c_str(), Usage);
      return 2;
    }
  }
  if (options.words.empty()) {
    std::fputs(Usage, err);
    return 2;
  }
  return std::nullopt;
}

// Hands each record to a function; takes similar entries only when asked for them, and says on
// err, before the first, that they are similar.
template <class F>
class FindSink final : public ResultSink {
 public:
  FindSink(F f, bool similar, std::FILE* err) : f_(std::move(f)), similar_(similar), err_(err) {}
  SinkReply Record(std::string_view line) override { return f_(line); }
  bool TakesSimilar() const override { return similar_; }
  void BeginSimilar() override {
    std::fputs("velmorin-find: no entry holds the words as typed; similar entries follow\n", err_);
  }

 private:
  F f_;
  bool similar_;
  std::FILE* err_;
};

}  // namespace

int RunFind(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool flushEachLine) {
  Options options;
  if (const auto status = Parse(args, options, err)) return *status;

  std::string typed;
  for (const std::string& word : options.words) {
    if (!typed.empty()) typed += ' ';
    typed += word;
  }
  std::size_t found = 0;
  std::string shown;
  FindSink sink([&](std::string_view line) {
    ++found;
    if (options.count) return SinkReply::GoOn;
    if (options.raw) {
      std::fwrite(line.data(), 1, line.size(), out);
    } else {
      Cp1251ToUtf8Into(line, shown);
      std::fwrite(shown.data(), 1, shown.size(), out);
    }
    std::fputc('\n', out);
    if (flushEachLine) std::fflush(out);
    return SinkReply::GoOn;
  }, options.similar, err);
  try {
    SearchDirectory(QueryFromUtf8(typed), options.file, sink);
  } catch (const DirectoryError& e) {
    std::fflush(out);
    std::fprintf(err, "velmorin-find: %s: %s\n", e.path().c_str(), e.what());
    return 2;
  }
  if (options.count) std::fprintf(out, "%zu\n", found);
  if (std::fflush(out) != 0) {
    std::fprintf(err, "velmorin-find: cannot write the results\n");
    return 2;
  }
  return found > 0 ? 0 : 1;
}

}  // namespace velmorin

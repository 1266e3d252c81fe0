// The search with a chosen thread count and range size, for the scaling table: prints how
// many entries were found. 0 threads: the program's own choice; 1 with --sequential: the
// sequential scan; --count: a sink that takes no text, as velmorin-find --count.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "directory/text/codepage.h"
#include "directory/base/error.h"
#include "directory/search.h"

int main(int argc, char** argv) {
  velmorin::SearchOptions options;
  bool count = false;
  int arg = 1;
  for (; arg < argc && std::string_view(argv[arg]).starts_with("--"); ++arg) {
    const std::string_view flag = argv[arg];
    if (flag == "--count") {
      count = true;
    } else if (flag == "--sequential") {
      options.parallelFrom = UINT64_MAX;
    } else if (flag == "--threads" && arg + 1 < argc) {
      options.threads = static_cast<unsigned>(std::strtoul(argv[++arg], nullptr, 10));
    } else if (flag == "--range" && arg + 1 < argc) {
      options.rangeSize = std::strtoull(argv[++arg], nullptr, 10);
    } else if (flag == "--from" && arg + 1 < argc) {
      options.parallelFrom = std::strtoull(argv[++arg], nullptr, 10);
    } else {
      break;
    }
  }
  if (argc - arg < 2) {
    std::fputs(
        "usage: velmorin-search-threads [--count] [--sequential] [--threads N] [--range BYTES] [--from BYTES] "
        "FILE WORD...\n",
        stderr);
    return 2;
  }
  const std::string file = argv[arg++];
  std::string typed;
  for (; arg < argc; ++arg) typed += std::string(typed.empty() ? "" : " ") + argv[arg];
  unsigned long long found = 0;
  // Takes every line, or with --count none: the search counts them.
  struct Sink final : velmorin::ResultSink {
    Sink(bool count, unsigned long long& found) : count(count), found(found) {}
    velmorin::SinkReply Record(const velmorin::FoundRecord&) override {
      ++found;
      return velmorin::SinkReply::GoOn;
    }
    velmorin::SinkReply Progress() override { return count ? velmorin::SinkReply::Count : velmorin::SinkReply::GoOn; }
    void Counted(std::uint64_t records) override { found += records; }
    bool TakesSimilar() const override { return false; }
    const bool count;
    unsigned long long& found;
  } sink(count, found);
  try {
    velmorin::SearchDirectory(velmorin::QueryFromUtf8(typed), file, sink, options);
  } catch (const velmorin::DirectoryError& e) {
    std::fprintf(stderr, "velmorin-search-threads: %s: %s\n", e.path().c_str(), e.what());
    return 2;
  }
  std::printf("%llu\n", found);
  return 0;
}

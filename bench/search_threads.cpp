// The search with a chosen thread count and range size, for the scaling table: prints how
// many entries were found. 0 threads: the program's own choice; 1 with --sequential: the
// sequential scan.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "directory/text/codepage.h"
#include "directory/base/error.h"
#include "directory/search.h"

int main(int argc, char** argv) {
  velmorin::SearchOptions options;
  int arg = 1;
  // Flags come before the file: the first argument that does not start with two dashes ends them,
  // and a later one counts as a word.
  for (; arg < argc && std::string_view(argv[arg]).starts_with("--"); ++arg) {
    const std::string_view flag = argv[arg];
    if (flag == "--sequential") {
      // Files below parallelFrom are scanned in sequence, so the largest 64-bit value puts every
      // real file below it, whatever the thread count.
      options.parallelFrom = UINT64_MAX;
    } else if (flag == "--threads" && arg + 1 < argc) {
      // Text that is no number reads as 0, the program's own choice of threads.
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
        "usage: velmorin-search-threads [--sequential] [--threads N] [--range BYTES] [--from BYTES] "
        "FILE WORD...\n",
        stderr);
    return 2;
  }
  const std::string file = argv[arg++];
  std::string typed;
  // Joins the words with single spaces into one query, so two arguments search like one quoted
  // argument holding both.
  for (; arg < argc; ++arg) typed += std::string(typed.empty() ? "" : " ") + argv[arg];
  unsigned long long found = 0;
  try {
    // The sink is called on this thread even when ranges are scanned on others, so a plain counter
    // needs no lock.
    velmorin::SearchDirectory(velmorin::QueryFromUtf8(typed), file, velmorin::RecordSink([&](std::string_view) {
                                ++found;
                                return velmorin::SinkReply::GoOn;
                              }),
                              options);
  } catch (const velmorin::DirectoryError& e) {
    std::fprintf(stderr, "velmorin-search-threads: %s: %s\n", e.path().c_str(), e.what());
    return 2;
  }
  std::printf("%llu\n", found);
  return 0;
}

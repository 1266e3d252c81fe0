// SearchDirectory over a page-cached demo directory, one query per benchmark, for profiling.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/search.h"
#include "tools/demo.h"

namespace {

// A demo directory of a million entries (46 MB) in the temporary folder, removed at exit.
class DemoDirectory {
 public:
  // The process id in the file name keeps two runs at the same time from writing over each other's
  // directory.
  DemoDirectory()
      : path_((std::filesystem::temp_directory_path() / ("velmorin-bench-" + std::to_string(::getpid()) + ".tel"))
                  .string()) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    // Each entry is followed by its separator, the last one too, so the file ends with a closed
    // record.
    velmorin::DemoEntries(
        1'000'000, [&](std::string_view entry) { out << velmorin::EncodeWord(entry) << velmorin::RecordSeparator; });
    // Closing hands the stream's buffered bytes to the system first; the fsync below could not
    // write back what the stream still held.
    out.close();
    // Written back before timing starts, so no flush competes with the searches.
    const int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  ~DemoDirectory() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The static is built on the first call and shared by the later ones, so the file is written once
// a run, and not at all when no search is run. Its destructor removes the file at exit.
const std::string& DemoFile() {
  static const DemoDirectory demo;
  return demo.path();
}

void Search(benchmark::State& state, const char* utf8Query) {
  const std::string query = velmorin::QueryFromUtf8(utf8Query);
  // Asked for before the timed loop, so that making the file is not measured.
  const std::string& path = DemoFile();
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
  std::size_t found = 0;
  for (auto _ : state) {
    // Reset for each pass, so the counter reports the hits of one search and not their sum over
    // the iterations.
    found = 0;
    // RecordSink declines similar entries, so a query without an exact hit is timed for the exact
    // pass alone.
    velmorin::SearchDirectory(query, path, velmorin::RecordSink([&](std::string_view) {
                                ++found;
                                return velmorin::SinkReply::GoOn;
                              }));
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["found"] = static_cast<double>(found);
}

BENCHMARK_CAPTURE(Search, rare, "НОРБОЕВ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, common, "ТИНЧЛИК")->Unit(benchmark::kMillisecond);
// This query and the next hold the same two words in opposite order, which shows whether word
// order changes the cost.
BENCHMARK_CAPTURE(Search, rare_common, "НОРБОЕВ ТИНЧЛИК")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, common_rare, "ТИНЧЛИК НОРБОЕВ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, none, "ПАХТАКОР")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, one_letter, "А")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

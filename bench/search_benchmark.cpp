// SearchDirectory over a page-cached demo directory, one query per benchmark, for profiling.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/search.h"
#include "tools/demo.h"

namespace {

// The demo directory, written once per process into the temporary folder.
const std::string& DemoFile() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "velmorin-bench-demo.tel";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    velmorin::DemoEntries(1'000'000, [&](std::string_view entry) {
      out << velmorin::EncodeWord(entry) << velmorin::RecordSeparator;
    });
    return file.string();
  }();
  return path;
}

void Search(benchmark::State& state, const char* utf8Query) {
  const std::string query = velmorin::QueryFromUtf8(utf8Query);
  const std::string& path = DemoFile();
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    velmorin::SearchDirectory(query, path, [&](std::string_view) {
      ++found;
      return velmorin::SinkReply::GoOn;
    });
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["found"] = static_cast<double>(found);
}

BENCHMARK_CAPTURE(Search, rare, "НОРБОЕВ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, common, "ТИНЧЛИК")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, rare_common, "НОРБОЕВ ТИНЧЛИК")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, common_rare, "ТИНЧЛИК НОРБОЕВ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, none, "ПАХТАКОР")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, one_letter, "А")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What telling the shift costs a search, on directory files given on the command line (the
// 100,000-entry demo and the 256 MiB file of scripts/bench.sh): the sample the search takes of
// the file (its head, read at offset 0, and the pieces read past it), the verdict from that
// sample, and the two together as a search pays them.
//   shift_cost FILE... [--benchmark_...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/search.h"
#include "directory/text/shift.h"

namespace {

using namespace velmorin;

std::string Head(FileSource& file) {
  std::string head(ShiftHeadSize, '\0');
  head.resize(file.ReadAt(head.data(), head.size(), 0));
  return head;
}

// The sample alone: counting the head and reading and counting the pieces past it.
void Sample(benchmark::State& state, const std::string& path) {
  FileSource file(path);
  const std::string head = Head(file);
  for (auto _ : state) {
    ShiftSample sample = ShiftSampleOf(head, file);
    benchmark::DoNotOptimize(sample.pairs());
  }
}

// The verdict alone, from a sample taken once.
void Detect(benchmark::State& state, const std::string& path) {
  FileSource file(path);
  const ShiftSample sample = ShiftSampleOf(Head(file), file);
  for (auto _ : state) benchmark::DoNotOptimize(DetectShift(sample).shift);
}

// Both, as a search pays them once it holds the head.
void Tell(benchmark::State& state, const std::string& path) {
  FileSource file(path);
  const std::string head = Head(file);
  for (auto _ : state) benchmark::DoNotOptimize(DetectShift(ShiftSampleOf(head, file)).shift);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fputs("usage: shift_cost FILE... [--benchmark_...]\n", stderr);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string name = path.substr(path.rfind('/') + 1);
    benchmark::RegisterBenchmark(("ShiftSampleOf/" + name).c_str(), Sample, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("DetectShift/" + name).c_str(), Detect, path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Tell/" + name).c_str(), Tell, path)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

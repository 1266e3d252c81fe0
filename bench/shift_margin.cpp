// How well the shift is told: over the grid of kinds of content, sizes and every candidate
// shift, the files read with the wrong shift, with and without a warning; how far the right
// reading leads the best wrong one; and what telling costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "directory/text/codec.h"
#include "directory/text/shift.h"
#include "tests/support/shift_grid.h"

namespace {

using namespace velmorin;

struct Row {
  int files = 0, right = 0, warned = 0, wrongWarned = 0, wrongSilent = 0, wrongDefault = 0;
};

// What the search samples of a file held in memory, as of one it reads at offsets.
ShiftSample Sample(const std::string& file) { return grid::SearchSample(file); }

}  // namespace

int main() {
  std::puts("Files of every kind, size and shift (sizes 1 to 80,000 records, all 32 shifts):\n");
  std::puts("| kind | files | read right | warned | wrong, warned | wrong, silent | wrong at 0x05 |");
  std::puts("|---|---|---|---|---|---|---|");
  Row all;
  const auto& kinds = grid::Kinds();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    Row row;
    for (const std::size_t size : grid::Sizes) {
      for (const unsigned char k : ShiftCandidates) {
        std::mt19937 random(grid::Seed(kind, size, k));
        const ShiftGuess g = DetectShift(Sample(grid::Stored(kinds[kind].make(size, random), k)));
        const bool right = g.shift == k;
        // As the search tells its sink: a sample of separators alone gets no word.
        const bool warned = !g.detected && g.sampleBytes > 0;
        ++row.files;
        row.right += right;
        row.warned += warned;
        row.wrongWarned += !right && warned;
        row.wrongSilent += !right && !warned;
        row.wrongDefault += !right && k == CodecShift;
      }
    }
    std::printf("| %s | %d | %d | %d | %d | %d | %d |\n", kinds[kind].name, row.files, row.right, row.warned,
                row.wrongWarned, row.wrongSilent, row.wrongDefault);
    all.files += row.files, all.right += row.right, all.warned += row.warned;
    all.wrongWarned += row.wrongWarned, all.wrongSilent += row.wrongSilent, all.wrongDefault += row.wrongDefault;
  }
  std::printf("| all | %d | %d | %d | %d | %d | %d |\n", all.files, all.right, all.warned, all.wrongWarned,
              all.wrongSilent, all.wrongDefault);

  // The cost on the 100,000-entry demo: what the search samples of it (its head, and the
  // pieces past it, here from memory rather than read at offsets) and the telling.
  const std::string demo = grid::Stored(grid::Demo(100000), CodecShift);
  const auto tell = [&] { return DetectShift(grid::SearchSample(demo)); };
  constexpr int Runs = 500;
  unsigned sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Runs; ++i) sum += tell().shift;
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf(
      "\nSampling and telling the shift of the 100,000-entry demo (%zu bytes, %llu sampled): %.1f us a call (%u)\n",
      demo.size(), static_cast<unsigned long long>(tell().sampleBytes), took.count() / Runs, sum / Runs);
}

// How far a search has read, pass by pass: a query that finds nothing reads the file again for
// similar entries, and its share starts over for each pass, in sequence and in ranges alike.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "directory/search.h"
#include "tests/support/support.h"
#include "window/search/directory_file.h"

namespace velmorin::testing {
namespace {

// Looks at the progress each time the search asks the sink's: the pass, and how far it read.
class Sampler final : public ResultSink {
 public:
  explicit Sampler(const ReadProgress& progress) : progress_(progress) {}
  SinkReply Record(const FoundRecord&) override { return SinkReply::GoOn; }
  SinkReply Progress() override {
    samples.emplace_back(progress_.pass.load(), progress_.Share().value_or(-1));
    return SinkReply::GoOn;
  }
  std::vector<std::pair<unsigned, double>> samples;

 private:
  const ReadProgress& progress_;
};

// About 190 KiB of entries, none of them НОРБОЕВ.
std::string Entries() {
  const char* const names[] = {"ХАСАНОВ АЗИЗ", "ДИЛНОЗА КАРИМОВА", "ЖАХОНГИР ТОШЕВ", "АМИР САИДОВ"};
  std::vector<std::string> entries;
  for (int i = 0; i < 6000; ++i) {
    entries.push_back(Cp((std::to_string(200 + i % 700) + "-56-78 " + names[i % 4] + " " + std::to_string(i)).c_str()));
  }
  return StoredFile(entries);
}

TEST(PassProgress, EachPassReadsFromNoneToAllOfTheFile) {
  TempDir dir;
  const std::string file = dir / "velmorin.tel";
  WriteFile(file, Entries());
  struct Mode {
    const char* name;
    SearchOptions options;
  };
  // clang-format off
  const Mode modes[] = {
      {"in sequence", {.readSize = 1024, .maxRecordSize = 4096}},
      // Small ranges on two threads: far fewer in flight than a quarter of the file. The head
      // read to tell the shift (as large as a record may be) is small beside the file too, as
      // it is beside any file large enough for ranges.
      {"in ranges", {.readSize = 1024, .maxRecordSize = 4096, .threads = 2, .rangeSize = 4096, .parallelFrom = 0}},
  };
  // clang-format on
  struct Query {
    const char* typed;
    unsigned passes;
  };
  // Found as typed: one pass. Nothing as typed, nor in a reading (which the first pass looks
  // for too), nor with a typo: two.
  const Query queries[] = {{"ХАСАНОВ", 1}, {"norboev", 2}};
  for (const Mode& mode : modes) {
    for (const Query& query : queries) {
      SCOPED_TRACE(std::string(mode.name) + ", " + query.typed);
      ReadProgress progress;
      CountingSource source(OpenDirectoryFile(file), progress);
      Sampler sampler(progress);
      SearchSource(Cp(query.typed), source, file, sampler, mode.options);
      ASSERT_FALSE(sampler.samples.empty());
      EXPECT_EQ(sampler.samples.front().first, 1u);
      EXPECT_EQ(progress.pass.load(), query.passes);
      // Within a pass the share only grows; it ends near all of the file, and the next pass
      // starts near none of it.
      for (std::size_t i = 1; i < sampler.samples.size(); ++i) {
        const auto [pass, share] = sampler.samples[i];
        const auto [passBefore, shareBefore] = sampler.samples[i - 1];
        ASSERT_GE(share, 0.0);
        ASSERT_LE(share, 1.0);
        if (pass == passBefore) {
          ASSERT_GE(share, shareBefore) << "sample " << i;
        } else {
          ASSERT_EQ(pass, passBefore + 1) << "sample " << i;
          EXPECT_GE(shareBefore, 0.9) << "the pass before ended at sample " << i - 1;
          EXPECT_LE(share, 0.25) << "pass " << pass << " began at sample " << i;
        }
      }
      EXPECT_GE(sampler.samples.back().second, 0.9);
    }
  }
}

}  // namespace
}  // namespace velmorin::testing

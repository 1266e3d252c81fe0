// A file that became shorter than the size the search started with: the search gives what
// the bytes left hold, as for a file of that size, and tells its sink once where it ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "directory/search.h"
#include "tests/support/sources.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using Lines = std::vector<std::string>;
using Cut = std::pair<std::uint64_t, std::uint64_t>;  // sizeAtStart, endedAt

// Keeps the records and every cut the summary tells; stops at record stopAt (from 1) when given.
class CutSink final : public ResultSink {
 public:
  explicit CutSink(bool similar = false, std::size_t stopAt = 0) : similar_(similar), stopAt_(stopAt) {}
  SinkReply Record(const FoundRecord& found) override {
    const std::string_view line = found.text;
    lines.emplace_back(line);
    EXPECT_TRUE(cuts.empty()) << "a record after the cut was told";
    return lines.size() == stopAt_ ? SinkReply::Stop : SinkReply::GoOn;
  }
  bool TakesSimilar() const override { return similar_; }
  void Finished(const SearchSummary& summary) override {
    if (summary.cut) cuts.emplace_back(summary.cut->sizeAtStart, summary.cut->endedAt);
  }
  Lines lines;
  std::vector<Cut> cuts;

 private:
  bool similar_;
  std::size_t stopAt_;
};

Lines Entries() {
  Lines entries;
  for (int i = 0; i < 70; ++i) entries.push_back(std::to_string(100 + i) + (i % 3 ? " AB" : " CD"));
  return entries;
}

// The bytes end at every place, from none to all of them, while the size stays the first: in
// sequence and in ranges on one and three threads, with blocks, reads and ranges small enough
// that every place is at or near an edge of each. The answer is the oracle's over the bytes
// left; the sink hears the cut once, with the size and that place, after the last record
// (CutSink checks), and never when nothing was cut.
TEST(CutFile, EndsWhereTheBytesEndAndSaysSoOnce) {
  const std::string bytes = testing::StoredFile(Entries());
  struct Variant {
    const char* label;
    SearchOptions options;
  };
  SearchOptions sequence = testing::InSequence();
  sequence.blockSize = 4;
  sequence.readSize = 8;
  const std::vector<Variant> variants = {
      {"sequence", sequence},
      {"1 thread, range 7", testing::InRanges(1, 7, 4, 8)},
      {"3 threads, range 64", testing::InRanges(3, 64, 4, 8)},
      {"3 threads, range 13", testing::InRanges(3, 13, 3, 5)},
  };
  for (std::size_t end = 0; end <= bytes.size(); ++end) {
    const Lines expected = testing::OracleSearch("AB", std::string_view(bytes).substr(0, end));
    for (const Variant& v : variants) {
      const std::string label = std::string(v.label) + ", the bytes end at " + std::to_string(end);
      testing::ShapedSource source(bytes, {.endsAt = [end](std::size_t) { return end; }});
      CutSink sink;
      SearchSource("ab", source, "velmorin.tel", sink, v.options);
      ASSERT_EQ(sink.lines, expected) << label;
      if (end == bytes.size()) {
        ASSERT_TRUE(sink.cuts.empty()) << label;
      } else {
        ASSERT_EQ(sink.cuts, (std::vector<Cut>{{bytes.size(), end}})) << label;
      }
    }
  }
}

// Not told: for a pipe, which has no size; after a Stop; for a read that fails (the error
// says it). Told once when every pass met the cut: the exact pass found nothing, and the
// passes for similar entries read the file again.
TEST(CutFile, ToldOnlyWhenTheSearchEndsNormallyOnASizedSource) {
  const std::string bytes = testing::StoredFile(Entries());
  const std::size_t end = bytes.size() / 2;
  for (const bool inRanges : {false, true}) {
    const SearchOptions options = inRanges ? testing::InRanges(3, 64, 4, 8) : testing::InSequence();
    const std::string label = inRanges ? "in ranges" : "in sequence";
    {
      testing::ShapedSource pipe(bytes,
                                 {.endsAt = [end](std::size_t) { return end; }, .rewinds = false, .positional = false});
      CutSink sink;
      SearchSource("ab", pipe, "velmorin.tel", sink, options);
      EXPECT_EQ(sink.lines, testing::OracleSearch("AB", std::string_view(bytes).substr(0, end))) << label;
      EXPECT_TRUE(sink.cuts.empty()) << label;
    }
    {
      testing::ShapedSource source(bytes, {.endsAt = [end](std::size_t) { return end; }});
      CutSink sink(false, 3);
      SearchSource("ab", source, "velmorin.tel", sink, options);
      EXPECT_EQ(sink.lines.size(), 3u) << label;
      EXPECT_TRUE(sink.cuts.empty()) << label;
    }
    {
      testing::ShapedSource source(bytes, {.failAt = end - 10, .endsAt = [end](std::size_t) { return end; }});
      CutSink sink;
      EXPECT_THROW(SearchSource("ab", source, "velmorin.tel", sink, options), DirectoryError) << label;
      EXPECT_TRUE(sink.cuts.empty()) << label;
    }
    {
      // Five letters found nowhere: the exact pass, then the one for a typo, both cut.
      testing::ShapedSource source(bytes, {.endsAt = [end](std::size_t) { return end; }});
      CutSink sink(true);
      SearchSource("ABABQ", source, "velmorin.tel", sink, options);
      EXPECT_TRUE(sink.lines.empty()) << label;
      EXPECT_GE(source.rewound() + source.readsAt(), 1u) << label;
      EXPECT_EQ(sink.cuts, (std::vector<Cut>{{bytes.size(), end}})) << label;
    }
  }
}

}  // namespace
}  // namespace velmorin

namespace velmorin {
namespace {

// Keeps the lines and every summary, and whether the shift's note came; stops at record
// stopAt (from 1) when given.
struct SummarySink final : ResultSink {
  explicit SummarySink(bool similar = false, std::size_t stopAt = 0) : similar(similar), stopAt(stopAt) {}
  SinkReply Record(const FoundRecord& found) override {
    lines.emplace_back(found.text);
    EXPECT_TRUE(summaries.empty()) << "a record after the summary";
    return lines.size() == stopAt ? SinkReply::Stop : SinkReply::GoOn;
  }
  bool TakesSimilar() const override { return similar; }
  void ShiftUntold(unsigned char) override { untold = true; }
  void Finished(const SearchSummary& summary) override { summaries.push_back(summary); }
  const bool similar;
  const std::size_t stopAt;
  Lines lines;
  std::vector<SearchSummary> summaries;
  bool untold = false;
};

// The summary, once, after the last record, for a complete search, a stopped one and one on a
// file cut under it, in sequence and in ranges: what it counts and what it notes.
TEST(CutFile, TheSummaryTellsACompleteAStoppedAndACutSearch) {
  const std::string bytes = testing::StoredFile(Entries());
  const std::size_t half = bytes.size() / 2;
  const auto endsAt = [](std::size_t end) { return [end](std::size_t) { return end; }; };
  for (const bool inRanges : {false, true}) {
    SearchOptions options = inRanges ? testing::InRanges(3, 64, 4, 8) : testing::InSequence();
    options.shift = CodecShift;
    const std::string label = inRanges ? "in ranges" : "in sequence";
    const struct {
      const char* what;
      std::size_t end;  // where the bytes end
      std::size_t stopAt;
      std::string query;
      bool similar;
      bool pipe;
      // Expected:
      std::uint64_t found, bytesRead;
      bool stopped, cut;
      SimilarEnd similarEnd;
    } cases[] = {
        {"complete", bytes.size(), 0, "ab", false, false, 46, bytes.size(), false, false, SimilarEnd::NotSought},
        {"stopped", bytes.size(), 3, "ab", false, false, 3, 0, true, false, SimilarEnd::NotSought},
        {"cut", half, 0, "ab", false, false, testing::OracleSearch("AB", std::string_view(bytes).substr(0, half)).size(),
         half, false, true, SimilarEnd::NotSought},
        {"stopped on a cut file", half, 3, "ab", false, false, 3, 0, true, false, SimilarEnd::NotSought},
        // Nothing exact: the typo pass reads the file again and finds nothing either.
        {"no similar", bytes.size(), 0, "ababq", true, false, 0, 2 * bytes.size(), false, false,
         SimilarEnd::NoneFound},
        {"similar, cut", half, 0, "ababq", true, false, 0, 2 * half, false, true, SimilarEnd::NoneFound},
        {"no similar sought", bytes.size(), 0, "ababq", false, false, 0, bytes.size(), false, false,
         SimilarEnd::NotSought},
        // A pipe has no size, so no cut, and cannot be read again.
        {"pipe", half, 0, "ababq", true, true, 0, half, false, false, SimilarEnd::NeedRewind},
    };
    for (const auto& c : cases) {
      const std::string at = label + ", " + c.what;
      testing::ShapedSource source(bytes, {.endsAt = endsAt(c.end), .rewinds = !c.pipe, .positional = !c.pipe});
      SummarySink sink(c.similar, c.stopAt);
      SearchSource(c.query, source, "velmorin.tel", sink, options);
      ASSERT_EQ(sink.summaries.size(), 1u) << at;
      const SearchSummary& s = sink.summaries.front();
      EXPECT_EQ(s.found, c.found) << at;
      EXPECT_EQ(s.found, sink.lines.size()) << at;
      if (c.stopped) {
        EXPECT_LE(s.bytesRead, c.end) << at;
      } else {
        EXPECT_EQ(s.bytesRead, c.bytesRead) << at;
      }
      EXPECT_GE(s.recordsRead, s.found) << at;  // every record found was tested, and a few others
      EXPECT_LE(s.recordsRead, 2 * Entries().size()) << at;
      EXPECT_EQ(s.stopped, c.stopped) << at;
      EXPECT_EQ(s.similar, c.similarEnd) << at;
      EXPECT_EQ(s.shift, ShiftVerdict::Given) << at;
      EXPECT_EQ(s.shiftUsed, std::optional<unsigned char>(CodecShift)) << at;
      ASSERT_EQ(s.cut.has_value(), c.cut) << at;
      if (c.cut) {
        EXPECT_EQ(s.cut->sizeAtStart, bytes.size()) << at;
        EXPECT_EQ(s.cut->endedAt, c.end) << at;
      }
    }
  }
  // The shift told from the file, or not: the verdict is the note's.
  for (const bool inRanges : {false, true}) {
    for (const std::string& file : {bytes, testing::StoredFile({"1", "2"})}) {
      testing::ShapedSource source(file);
      SummarySink sink;
      const SearchOptions options = inRanges ? testing::InRanges(3, 64, 4, 8) : testing::InSequence();
      SearchSource("ab", source, "velmorin.tel", sink, options);
      ASSERT_EQ(sink.summaries.size(), 1u);
      EXPECT_EQ(sink.summaries.front().shift, sink.untold ? ShiftVerdict::Untold : ShiftVerdict::Told);
      EXPECT_EQ(sink.summaries.front().shiftUsed, std::optional<unsigned char>(CodecShift));
    }
  }
}

}  // namespace
}  // namespace velmorin

#include "directory/search.h"

#include <cstring>
#include <memory>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/parallel_search.h"
#include "directory/record_decoder.h"
#include "directory/record_matcher.h"
#include "directory/rolling_window.h"

namespace velmorin {

std::size_t LastBytePos(char value, std::string_view text) {
  if (text.empty()) return 0;
  const auto* found = static_cast<const char*>(::memrchr(text.data(), value, text.size()));
  return found ? static_cast<std::size_t>(found - text.data()) + 1 : 0;
}

std::vector<std::string> QueryWords(std::string_view query) {
  const std::string upper = UpperCase(query);
  std::string_view rest = Trim(upper);
  std::vector<std::string> words;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view piece = Trim(rest.substr(0, blank));
    if (!piece.empty()) words.emplace_back(piece);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return words;
}

std::vector<std::string> StoredWords(const std::vector<std::string>& words, unsigned char shift) {
  std::vector<std::string> stored;
  stored.reserve(words.size());
  for (std::string word : words) {
    // A character the code page lacks becomes the shift, which stores as a separator: a word
    // holding either could only match across two records, so it matches none.
    for (char& c : word) {
      if (c == UnmappableMark.front()) c = static_cast<char>(shift);
    }
    stored.push_back(EncodeWord(word, shift));
  }
  return stored;
}

std::vector<std::string> SearchWords(std::string_view query, unsigned char shift) {
  return StoredWords(QueryWords(query), shift);
}

namespace {

// Reports, through the matcher, every record the window's source holds, until it ends or
// the sink answers Stop.
void ScanWindow(RollingWindow& window, RecordMatcher& matcher) {
  while (matcher.ScanTaken(window) == SinkReply::GoOn && !window.ended()) {
    matcher.Settle(window);
    window.Fill(matcher.keepFrom());
  }
}

// A worker's scan of its ranges: one window, moved from range to range, and a matcher made
// for each range by makeMatcher(recordStart).
template <class MakeMatcher>
class WindowScanner final : public RangeScanner {
 public:
  WindowScanner(ByteSource& source, ResultSink& sink, const SearchOptions& options, MakeMatcher makeMatcher)
      : window_(source, sink, options), makeMatcher_(std::move(makeMatcher)) {}

  void Scan(std::uint64_t windowStart, std::uint64_t recordStart) override {
    window_.Restart(windowStart);
    auto matcher = makeMatcher_(recordStart);
    window_.Fill(window_.origin());
    ScanWindow(window_, matcher);
  }

 private:
  RollingWindow window_;
  MakeMatcher makeMatcher_;
};

template <class MakeMatcher>
std::unique_ptr<RangeScanner> MakeWindowScanner(ByteSource& source, ResultSink& sink, const SearchOptions& options,
                                                MakeMatcher makeMatcher) {
  return std::make_unique<WindowScanner<MakeMatcher>>(source, sink, options, std::move(makeMatcher));
}

}  // namespace

void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                  ResultSink& sink, const SearchOptions& options) {
  const std::vector<std::string> words = QueryWords(query);
  // A block size of 0 takes no block, so nothing is read.
  if (words.empty() || options.blockSize == 0) return;

  if (const std::optional<RangePlan> plan = PlanRanges(source, options)) {
    // The shift and the lead, decided once from the file's first read, before any range.
    const std::string first = FirstRead(*plan, options.readSize);
    const unsigned char shift = options.shift.value_or(CodecShift);
    const std::vector<std::string> stored = StoredWords(words, shift);
    const std::string_view sample = std::string_view(first).substr(0, LeadSample);
    ScanRanges(*plan, options, sink, [&](ByteSource& range, ResultSink& rangeSink) {
      return MakeWindowScanner(range, rangeSink, options, [&, &rangeSink = rangeSink](std::uint64_t start) {
        return RecordMatcher(stored, sample, start, RecordDecoder(shift), rangeSink, options.maxRecordSize, path);
      });
    });
    return;
  }

  RollingWindow window(source, sink, options);
  window.Fill(window.origin());

  // The file's shift, decided here and only here, from the first read: forced by the
  // options, else the one the file was written with (for now always CodecShift).
  // DetectShift(window.Held(...)) from directory/shift.h goes here.
  const unsigned char shift = options.shift.value_or(CodecShift);

  // The words go into stored form with that shift; the lead is chosen from the same read.
  RecordMatcher matcher(StoredWords(words, shift), window.Held(LeadSample), window.origin(), RecordDecoder(shift),
                        sink, options.maxRecordSize, path);
  ScanWindow(window, matcher);
}

void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  if (QueryWords(query).empty()) return;  // a blank query opens nothing
  FileSource file(fileName);
  SearchSource(query, file, fileName, sink, options);
}

}  // namespace velmorin

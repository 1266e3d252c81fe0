#include "directory/search.h"

#include <cstring>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/readings.h"
#include "directory/record_decoder.h"
#include "directory/record_matcher.h"
#include "directory/rolling_window.h"
#include "directory/shift.h"
#include "directory/similar_words.h"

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

// One pass over the source with what makeMatch makes from the shift and the first read;
// whether it reported a record.
template <class MakeMatch>
bool Pass(ByteSource& source, const std::string& path, ResultSink& sink, const SearchOptions& options,
          const MakeMatch& makeMatch) {
  RollingWindow window(source, sink, options);
  window.Fill(window.origin());

  // The file's shift, decided here and only here, from the first read: forced by the
  // options, else the one the file was written with, CodecShift when that cannot be told.
  const unsigned char shift =
      options.shift ? *options.shift : DetectShift(window.Held(ShiftSampleSize)).shift;

  // The words go into stored form with that shift; the lead is chosen from the same read.
  BasicRecordMatcher matcher(makeMatch(shift, window.Held(LeadSample)), window.origin(), RecordDecoder(shift), sink,
                             options.maxRecordSize, path);
  while (matcher.ScanTaken(window) == SinkReply::GoOn && !window.ended()) {
    matcher.Settle(window);
    window.Fill(matcher.keepFrom());
  }
  return matcher.reported();
}

// Passes the similar pass's events on, with BeginSimilar before the first record.
class SimilarSink final : public ResultSink {
 public:
  explicit SimilarSink(ResultSink& sink) : sink_(sink) {}
  SinkReply Record(std::string_view line) override {
    if (!begun_) {
      begun_ = true;
      sink_.BeginSimilar();
    }
    return sink_.Record(line);
  }
  void BeforeRead() override { sink_.BeforeRead(); }

 private:
  ResultSink& sink_;
  bool begun_ = false;
};

}  // namespace

void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                  ResultSink& sink, const SearchOptions& options) {
  const std::vector<std::string> words = QueryWords(query);
  // A block size of 0 takes no block, so nothing is read.
  if (words.empty() || options.blockSize == 0) return;
  const auto exact = [&](unsigned char shift, std::string_view sample) {
    return ExactWords(StoredWords(words, shift), sample);
  };
  if (Pass(source, path, sink, options, exact)) return;

  // Nothing as typed: similar entries, when the sink takes them, the query may mean something
  // else and the source can be read again.
  if (!sink.TakesSimilar()) return;
  const Readings readings = QueryReadings(query);
  if (!HasOtherReadings(readings) || !source.Rewind()) return;
  SimilarSink similarSink(sink);
  const auto similar = [&](unsigned char shift, std::string_view sample) {
    return SimilarWords(readings, shift, sample, options.maxRecordSize);
  };
  Pass(source, path, similarSink, options, similar);
}

void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  if (QueryWords(query).empty()) return;  // a blank query opens nothing
  FileSource file(fileName);
  SearchSource(query, file, fileName, sink, options);
}

}  // namespace velmorin

#include "directory/search.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/error.h"
#include "directory/fast_decode.h"
#include "directory/finder.h"

namespace velmorin {
namespace {

// Reads go to addresses aligned to this many bytes.
constexpr std::size_t ReadAlign = 64;

// Readable bytes kept before and after the scan buffer, so that the separator search below
// may load whole vectors at the buffer's edges and mask off what lies outside its range.
constexpr std::size_t Slack = 64;

// Records are short, so the separators around a hit are first sought in line, 16 bytes at a
// time for up to 64, before the library call, which costs more than that for a short reach.
// Both take pointers into the scan buffer only.
constexpr int InlineSteps = 4;

// How many of a query's words the choice of the lead word counts in the first bytes read.
constexpr std::size_t SampledWords = 8;

// The first separator in [p, end), or nullptr.
inline const char* NextSeparator(const char* p, const char* end) {
#ifdef __SSE2__
  for (int step = 0; step < InlineSteps; ++step, p += 16) {
    if (p >= end) return nullptr;
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128())));
    if (end - p < 16) bits &= (1u << (end - p)) - 1;
    if (bits != 0) return p + __builtin_ctz(bits);
  }
  if (p >= end) return nullptr;
#endif
  return static_cast<const char*>(std::memchr(p, RecordSeparator, static_cast<std::size_t>(end - p)));
}

// The last separator in [begin, p), or nullptr.
inline const char* LastSeparator(const char* begin, const char* p) {
#ifdef __SSE2__
  for (int step = 0; step < InlineSteps; ++step, p -= 16) {
    if (p <= begin) return nullptr;
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 16)), _mm_setzero_si128())));
    if (p - begin < 16) bits &= ~((1u << (16 - (p - begin))) - 1);
    if (bits != 0) return p - 16 + (31 - __builtin_clz(bits));
  }
  if (p <= begin) return nullptr;
#endif
  return static_cast<const char*>(::memrchr(begin, RecordSeparator, static_cast<std::size_t>(p - begin)));
}

// One search over one source. The buffer holds the open record (the carry) followed by the
// bytes read and not yet scanned; large reads refill it, and only the carry is ever moved.
//
// The file is taken in logical blocks of blockSize bytes, but the lead word is sought across
// all whole blocks already read at once, so a block costs nothing of its own. What the blocks
// fix is kept exactly: a record reaches the sink once the block holding its separator is
// whole and before the next read (a read failing mid-block delivers nothing of that block),
// and a record still open at a block end more than maxRecordSize bytes after its start ends
// the search.
class Scan {
 public:
  Scan(const std::vector<std::string>& words, ByteSource& source, const std::string& path,
       ResultSink& sink, const SearchOptions& options)
      : words_(words), source_(source), path_(path), sink_(sink), options_(options),
        capacity_(options.maxRecordSize + options.blockSize + options.readSize + ReadAlign),
        storage_(std::make_unique_for_overwrite<char[]>(Slack + ReadAlign + capacity_ + Slack)),
        buffer_(storage_.get() + Slack +
                (ReadAlign - reinterpret_cast<std::uintptr_t>(storage_.get() + Slack) % ReadAlign) % ReadAlign),
        line_(std::make_unique_for_overwrite<char[]>(options.maxRecordSize + options.blockSize)) {
    if (options_.blockSize > 0) nextCheck_ = FirstBlockEndAfter(options_.maxRecordSize);
    std::memset(buffer_ - Slack, 0, Slack);  // the slack is read, never used: give it a value
    std::memset(buffer_ + capacity_, 0, Slack);
  }

  void Run() {
    if (options_.blockSize == 0) return;  // no block can be taken, so nothing is read
    Fill();
    ChooseLead();
    while (true) {
      // Only whole blocks are taken, so a read that fails mid-block delivers nothing of it.
      limit_ = ended_ ? dataEnd_ : (base_ + dataEnd_) / options_.blockSize * options_.blockSize - base_;
      if (!ScanAvailable()) return;
      if (ended_) {
        CheckTail();
        return;
      }
      Fill();
    }
  }

 private:
  // Picks the lead: the word with the fewest occurrences in the first bytes read, then the
  // longest. Every reported record holds every word, so the choice changes only the speed.
  void ChooseLead() {
    // A word that holds a separator in stored form could only match across two records.
    for (const std::string& w : words_) {
      if (w.find(RecordSeparator) != std::string::npos) return;
    }
    const char* const b = buffer_;
    const std::size_t sample = std::min<std::size_t>(dataEnd_, 256 << 10);
    // Only the longest few distinct words are sampled, so a query of very many words costs
    // no more than a few passes over the sample.
    std::vector<std::size_t> byLength(words_.size());
    for (std::size_t i = 0; i < byLength.size(); ++i) byLength[i] = i;
    std::sort(byLength.begin(), byLength.end(), [&](std::size_t x, std::size_t y) {
      const std::string &u = words_[x], &v = words_[y];
      return u.size() != v.size() ? u.size() > v.size() : u < v;  // equal words side by side
    });
    byLength.erase(std::unique(byLength.begin(), byLength.end(),
                               [&](std::size_t x, std::size_t y) { return words_[x] == words_[y]; }),
                   byLength.end());
    std::size_t lead = byLength.front(), leadCount = SIZE_MAX;
    for (std::size_t rank = 0; rank < std::min<std::size_t>(byLength.size(), SampledWords); ++rank) {
      const std::size_t i = byLength[rank];
      const Finder finder(words_[i]);
      std::size_t count = 0;
      for (const char* p = b; count <= leadCount && (p = finder.Find(p, b + sample)) != nullptr; ++p) ++count;
      if (count < leadCount || (count == leadCount && words_[i].size() > words_[lead].size())) {
        lead = i;
        leadCount = count;
      }
    }
    lead_.emplace(words_[lead]);
    for (std::size_t rank = 0; rank < byLength.size(); ++rank) {
      // A word inside the lead is held by every record that holds the lead; longer words
      // first, since they reject a candidate soonest.
      const std::string& word = words_[byLength[rank]];
      if (lead_->needle().find(word) == std::string::npos) others_.emplace_back(word);
    }
  }

  // One read into the buffer, after moving the carry to the front when room runs short.
  void Fill() {
    if (capacity_ - dataEnd_ < options_.readSize) {
      Compact();
    } else if (dataEnd_ >= options_.readSize &&
               dataEnd_ - (hitOpen_ ? hitStart_ : OpenRecordStart()) <= options_.readSize / 8) {
      // While little is kept, reads land at the front: fewer fresh pages, and those stay cached.
      Compact();
    }
    sink_.BeforeRead();
    const std::size_t got = source_.Read(buffer_ + dataEnd_, std::min(options_.readSize, capacity_ - dataEnd_));
    dataEnd_ += got;
    ended_ = got == 0 || source_.AtEnd();
  }

  // Moves the open record and what follows it to the front of the buffer, placed so that
  // the next read lands on an aligned address: the kernel copies misaligned reads far slower.
  void Compact() {
    const std::size_t keep = hitOpen_ ? hitStart_ : OpenRecordStart();
    const std::size_t pad = (ReadAlign - (dataEnd_ - keep) % ReadAlign) % ReadAlign;
    std::memmove(buffer_ + pad, buffer_ + keep, dataEnd_ - keep);
    // Stale positions (of no open hit) may lie before keep; they are not used again.
    for (std::size_t* pos : {&recStart_, &searchFrom_, &hitStart_, &endFrom_, &limit_, &dataEnd_}) {
      *pos = std::max(*pos, keep) - keep + pad;
    }
    base_ += keep - pad;  // modulo 2^64 while the data is short; every sum with a position is exact
  }

  // Where the record open at the end of the taken blocks begins.
  std::size_t OpenRecordStart() {
    const char* const b = buffer_;
    if (const auto* sep = static_cast<const char*>(::memrchr(b + recStart_, RecordSeparator, limit_ - recStart_))) {
      recStart_ = static_cast<std::size_t>(sep - b) + 1;
    }
    searchFrom_ = std::max(searchFrom_, recStart_);
    return recStart_;
  }

  // Reports every finished record of the taken blocks; false when the sink stops.
  bool ScanAvailable() {
    const char* const b = buffer_;
    while (true) {
      if (hitOpen_) {
        const auto* sep = NextSeparator(b + endFrom_, b + limit_);
        if (sep == nullptr) {
          endFrom_ = limit_;
          CheckBlockEnds(limit_);
          return true;
        }
        const std::size_t end = static_cast<std::size_t>(sep - b);
        CheckBlockEnds(end);
        hitOpen_ = false;
        searchFrom_ = end + 1;
        recStart_ = end + 1;
        if (!Report(std::string_view(b + hitStart_, end - hitStart_))) return false;
        continue;
      }
      const char* hit = lead_ ? lead_->Find(b + searchFrom_, b + limit_) : nullptr;
      if (hit == nullptr) {
        CheckBlockEnds(limit_);
        // The next hit may begin in the last size - 1 bytes, never in a record already closed.
        const std::size_t overlap = lead_ ? std::min(limit_, lead_->size() - 1) : 0;
        searchFrom_ = std::max({searchFrom_, recStart_, limit_ - overlap});
        return true;
      }
      const std::size_t at = static_cast<std::size_t>(hit - b);
      CheckBlockEnds(at);
      if (const auto* sep = LastSeparator(b + recStart_, b + at)) {
        recStart_ = static_cast<std::size_t>(sep - b) + 1;
      }
      hitOpen_ = true;
      hitStart_ = recStart_;
      endFrom_ = at + lead_->size();  // the word holds no separator
    }
  }

  bool Report(std::string_view record) {
    for (const Finder& word : others_) {
      if (!word.In(record)) return true;
    }
    decode_(record.data(), record.size(), line_.get());
    return sink_.Record(std::string_view(line_.get(), record.size())) == SinkReply::GoOn;
  }

  // The first block end, as a file offset, beyond offset.
  std::size_t FirstBlockEndAfter(std::size_t offset) const {
    return (offset / options_.blockSize + 1) * options_.blockSize;
  }

  // Raises when a record open at a block end up to upTo began more than maxRecordSize before
  // it. Cheap: a block end needs a look only when the last known record start is that far back.
  void CheckBlockEnds(std::size_t upTo) {
    const char* const b = buffer_;
    while (nextCheck_ <= base_ + upTo) {
      const std::size_t due = FirstBlockEndAfter(base_ + recStart_ + options_.maxRecordSize);
      if (due > nextCheck_) {
        nextCheck_ = due;
        continue;
      }
      const std::size_t blockEnd = nextCheck_ - base_;
      const auto* sep = static_cast<const char*>(::memrchr(b + recStart_, RecordSeparator, blockEnd - recStart_));
      if (sep == nullptr) throw Overlong();
      recStart_ = static_cast<std::size_t>(sep - b) + 1;
    }
  }

  // The file's end closes its last block, whatever its size.
  void CheckTail() {
    if (dataEnd_ - recStart_ <= options_.maxRecordSize) return;
    const std::size_t start = hitOpen_ ? hitStart_ : OpenRecordStart();
    if (dataEnd_ - start > options_.maxRecordSize) throw Overlong();
  }

  DirectoryError Overlong() const {
    return DirectoryError(EOVERFLOW,
                          "Record at byte " + std::to_string(base_ + recStart_) + " is longer than " +
                              std::to_string(options_.maxRecordSize) + " bytes: not a directory file",
                          path_);
  }

  const std::vector<std::string>& words_;
  ByteSource& source_;
  const std::string& path_;
  ResultSink& sink_;
  const SearchOptions options_;
  std::optional<Finder> lead_;  // empty when no record can match
  std::vector<Finder> others_;

  const std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  char* const buffer_;  // inside storage_ with Slack either side, aligned for reads
  std::unique_ptr<char[]> line_;  // the decoded record handed to the sink
  const RecordDecoder decode_ = BestRecordDecoder();
  std::size_t base_ = 0;        // file offset of buffer_[0]
  std::size_t recStart_ = 0;    // a record start at or before the scan: after a separator, or 0
  // File offset of a block end at or before the first that needs a look. Record starts only
  // move forward, so it stays a lower bound without a division per record.
  std::size_t nextCheck_ = 0;
  std::size_t searchFrom_ = 0;  // where the search for the lead word goes on
  bool hitOpen_ = false;        // a record holds the lead word; only its end is sought
  std::size_t hitStart_ = 0;    // that record's first byte
  std::size_t endFrom_ = 0;     // where the search for its end goes on
  std::size_t limit_ = 0;       // one past the last byte of the taken blocks
  std::size_t dataEnd_ = 0;     // one past the last byte read
  bool ended_ = false;          // the source has nothing more
};

}  // namespace

std::size_t LastBytePos(char value, std::string_view text) {
  if (text.empty()) return 0;
  const auto* found = static_cast<const char*>(::memrchr(text.data(), value, text.size()));
  return found ? static_cast<std::size_t>(found - text.data()) + 1 : 0;
}

std::vector<std::string> SearchWords(std::string_view query) {
  const std::string upper = UpperCase(query);
  std::string_view rest = Trim(upper);
  std::vector<std::string> words;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view piece = Trim(rest.substr(0, blank));
    if (!piece.empty()) words.push_back(EncodeWord(piece));
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return words;
}

void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                  ResultSink& sink, const SearchOptions& options) {
  const std::vector<std::string> words = SearchWords(query);
  if (words.empty()) return;
  Scan(words, source, path, sink, options).Run();
}

void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options) {
  if (SearchWords(query).empty()) return;  // a blank query opens nothing
  FileSource file(fileName);
  SearchSource(query, file, fileName, sink, options);
}

}  // namespace velmorin

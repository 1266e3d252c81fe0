#include "directory/search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/error.h"
#include "directory/finder.h"

namespace velmorin {
namespace {

// One search over one source. The window buffer holds the open record (the carry) followed
// by the blocks still to scan; large reads refill it, and only the carry is ever moved.
class Scan {
 public:
  Scan(const std::vector<std::string>& words, ByteSource& source, const std::string& path,
       const ResultSink& sink, const SearchOptions& options)
      : source_(source), path_(path), sink_(sink), options_(options),
        capacity_(options.maxRecordSize + options.blockSize + options.readSize),
        buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {
    // A word that holds a separator in stored form could only match across two records.
    const bool matchable = std::none_of(words.begin(), words.end(), [](const std::string& w) {
      return w.find(RecordSeparator) != std::string::npos;
    });
    if (!matchable) return;
    // Every record must hold every word, so any word may lead; the longest is the rarest bet.
    const auto lead = std::max_element(words.begin(), words.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    lead_.emplace(*lead);
    for (auto it = words.begin(); it != words.end(); ++it) {
      if (it != lead) others_.emplace_back(*it);
    }
  }

  void Run() {
    while (TakeBlock()) {
      if (!ScanBlock()) return;
      CheckCarry();
    }
  }

 private:
  // Makes [blockStart_, blockEnd_) the next block of up to blockSize bytes; false at the end.
  bool TakeBlock() {
    blockStart_ = blockEnd_;
    while (dataEnd_ - blockStart_ < options_.blockSize && !ended_) {
      if (capacity_ - dataEnd_ < options_.readSize) Compact();
      const std::size_t got = source_.Read(buffer_.get() + dataEnd_,
                                           std::min(options_.readSize, capacity_ - dataEnd_));
      dataEnd_ += got;
      ended_ = got == 0 || source_.AtEnd();
    }
    blockEnd_ = blockStart_ + std::min(options_.blockSize, dataEnd_ - blockStart_);
    return blockEnd_ > blockStart_;
  }

  // Moves the carry and the unscanned bytes to the front of the buffer.
  void Compact() {
    const std::size_t shift = recStart_;
    std::memmove(buffer_.get(), buffer_.get() + shift, dataEnd_ - shift);
    for (std::size_t* pos : {&recStart_, &free_, &searchFrom_, &blockStart_, &blockEnd_, &dataEnd_}) {
      *pos -= shift;
    }
    base_ += shift;
  }

  // Reports every finished record of the block that holds all words; false when the sink stops.
  bool ScanBlock() {
    const char* const b = buffer_.get();
    while (true) {
      if (hitOpen_) {
        const auto* end = static_cast<const char*>(std::memchr(b + free_, RecordSeparator, blockEnd_ - free_));
        if (end == nullptr) {
          free_ = blockEnd_;
          return true;
        }
        const std::size_t e = static_cast<std::size_t>(end - b);
        hitOpen_ = false;
        if (!Report(std::string_view(b + recStart_, e - recStart_))) return false;
        recStart_ = free_ = searchFrom_ = e + 1;
        continue;
      }
      const char* hit = lead_ ? lead_->Find(b + searchFrom_, b + blockEnd_) : nullptr;
      if (hit == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(hit - b);
      // A hit that began before free_ straddles the last block end: its record began before.
      if (at > free_) {
        const auto* sep = static_cast<const char*>(::memrchr(b + free_, RecordSeparator, at - free_));
        if (sep != nullptr) recStart_ = static_cast<std::size_t>(sep - b) + 1;
      }
      free_ = std::max(free_, at + lead_->size());  // the word holds no separator
      hitOpen_ = true;
    }
    // No hit is open: the carry begins after the block's last separator.
    const auto* sep = static_cast<const char*>(::memrchr(b + free_, RecordSeparator, blockEnd_ - free_));
    if (sep != nullptr) recStart_ = static_cast<std::size_t>(sep - b) + 1;
    free_ = blockEnd_;
    // The next hit cannot start in bytes already searched, bar the last size - 1.
    const std::size_t overlap = lead_ ? std::min(blockEnd_, lead_->size() - 1) : 0;
    searchFrom_ = std::max({searchFrom_, recStart_, blockEnd_ - overlap});
    return true;
  }

  bool Report(std::string_view record) {
    for (const Finder& word : others_) {
      if (!word.In(record)) return true;
    }
    DecodeRecordInto(record, line_);
    return sink_(line_) == SinkReply::GoOn;
  }

  void CheckCarry() const {
    if (blockEnd_ - recStart_ <= options_.maxRecordSize) return;
    throw DirectoryError(EOVERFLOW,
                         "Record at byte " + std::to_string(base_ + recStart_) + " is longer than " +
                             std::to_string(options_.maxRecordSize) + " bytes: not a directory file",
                         path_);
  }

  ByteSource& source_;
  const std::string& path_;
  const ResultSink& sink_;
  const SearchOptions options_;
  std::optional<Finder> lead_;  // empty when no record can match
  std::vector<Finder> others_;
  std::string line_;  // reused for every reported record

  const std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t base_ = 0;        // file offset of buffer_[0]
  std::size_t recStart_ = 0;    // first byte of the open record, where the carry begins
  std::size_t free_ = 0;        // [recStart_, free_) holds no separator
  std::size_t searchFrom_ = 0;  // where the search for the lead word goes on
  bool hitOpen_ = false;        // the open record holds the lead word; only its end is sought
  std::size_t blockStart_ = 0;  // first byte of the block being scanned
  std::size_t blockEnd_ = 0;    // one past its last byte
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
                  const ResultSink& sink, const SearchOptions& options) {
  const std::vector<std::string> words = SearchWords(query);
  if (words.empty()) return;
  Scan(words, source, path, sink, options).Run();
}

void SearchDirectory(std::string_view query, const std::string& fileName, const ResultSink& sink,
                     const SearchOptions& options) {
  const std::vector<std::string> words = SearchWords(query);
  if (words.empty()) return;
  FileSource file(fileName);
  Scan(words, file, fileName, sink, options).Run();
}

}  // namespace velmorin

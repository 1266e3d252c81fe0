#pragma once
// The directory search: from a typed query to the display texts of the matching entries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/byte_source.h"
#include "directory/codec.h"

namespace velmorin {

/// Bytes the search takes from the file per block; a found record reaches the sink
/// before the block after the one holding its closing separator is taken.
inline constexpr std::size_t BlockSize = 5000;
/// No directory entry is longer; a longer record ends the search at its start, wherever it lies.
inline constexpr std::size_t MaxRecordSize = 1 << 20;

/// What a sink answers after each record.
enum class SinkReply { GoOn, Stop };

/// Takes one search's events, on the searching thread, in file order.
/// The contract, the same for every call: return to go on (Record answers GoOn, or Stop to end
/// the search quietly: nothing more is read or delivered); throw to fail the search with that
/// exception, which leaves the search as it is.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  /// A record that holds every word: its display text, valid only during the call.
  virtual SinkReply Record(std::string_view line) = 0;
  /// Whether the sink takes similar entries when nothing exact is found.
  virtual bool TakesSimilar() const { return true; }
  /// Nothing exact was found: the records after this call are similar entries, not exact ones.
  /// Called before the first of them, so never when there are none.
  virtual void BeginSimilar() {}
  /// Before each read of the file, so a caller can show progress while nothing is found.
  virtual void BeforeRead() {}

  /// Where the scan may decode the next record (when it fits) before handing it to Record in
  /// place: a sink that keeps the lines offers the room they go to and spares a copy. Empty
  /// by default; read once per record, so it is a field, not a virtual call.
  std::span<char> LineRoom() const { return lineRoom_; }

 protected:
  void OfferLineRoom(std::span<char> room) { lineRoom_ = room; }

 private:
  std::span<char> lineRoom_;
};

/// A sink that hands each record to a function, for callers that need nothing else. It takes
/// no similar entries: the function could not tell them from exact ones.
template <class F>
class RecordSink final : public ResultSink {
 public:
  explicit RecordSink(F f) : f_(std::move(f)) {}
  SinkReply Record(std::string_view line) override { return f_(line); }
  bool TakesSimilar() const override { return false; }

 private:
  F f_;
};

/// Below this many bytes a file is scanned in sequence: starting threads and merging their
/// results cost more than they save there (measured: bench/README.md).
inline constexpr std::uint64_t ParallelFrom = 96 << 20;
/// More threads than this stop helping: the reads share the memory bus (measured).
inline constexpr unsigned MaxSearchThreads = 4;

/// Tuning that tests vary; the defaults are the program's.
struct SearchOptions {
  std::size_t blockSize = BlockSize;
  /// Bytes asked of the source per read, beneath the blocks.
  std::size_t readSize = 1 << 20;
  std::size_t maxRecordSize = MaxRecordSize;
  /// The shift to read the file with; empty: the one the file was written with.
  std::optional<unsigned char> shift = std::nullopt;
  /// Threads that scan ranges of a large file at once; 0: one per core this process may run
  /// on but one, up to MaxSearchThreads (on fewer than three cores, the sequential scan).
  unsigned threads = 0;
  /// Nominal bytes of each range; 0: chosen from the file's size and the threads.
  std::uint64_t rangeSize = 0;
  /// A file below this many bytes, or one that cannot be read at an offset, is scanned in sequence.
  std::uint64_t parallelFrom = ParallelFrom;
};

/// Position (from 1) of the last byte equal to value in text; 0 when there is none.
std::size_t LastBytePos(char value, std::string_view text);

/// The query's blank-separated words, upper-cased and trimmed, in display form.
std::vector<std::string> QueryWords(std::string_view query);
/// Words in stored form with a file's shift. A word holding the shift or UnmappableMark
/// becomes one that holds a separator, which matches nothing.
std::vector<std::string> StoredWords(const std::vector<std::string>& words, unsigned char shift);
/// The query's words in stored form: StoredWords(QueryWords(query), shift).
std::vector<std::string> SearchWords(std::string_view query, unsigned char shift = CodecShift);

/// Sends every record of the file that holds all of the query's words to the sink. When none
/// does, the query has other readings and the sink TakesSimilar, a second pass sends it every
/// record that holds each word in one of its readings (readings.h), after BeginSimilar.
/// An empty or blank query returns without opening the file. Raises DirectoryError.
void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options = {});

/// The same search over any byte source; path only names it in errors. The similar pass
/// needs the source to start over (ByteSource::Rewind): a source that cannot gets none.
void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                  ResultSink& sink, const SearchOptions& options = {});

/// The same two with a sink made for the one call.
inline void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink&& sink,
                            const SearchOptions& options = {}) {
  SearchDirectory(query, fileName, sink, options);
}
inline void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                         ResultSink&& sink, const SearchOptions& options = {}) {
  SearchSource(query, source, path, sink, options);
}

}  // namespace velmorin

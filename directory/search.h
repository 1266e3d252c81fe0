#pragma once
// The directory search: from a typed query to the display texts of the matching entries.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/byte_source.h"

namespace velmorin {

/// Bytes the search takes from the file per block; a found record reaches the sink
/// before the block after the one holding its closing separator is taken.
inline constexpr std::size_t BlockSize = 5000;
/// No directory entry is longer; a longer run of bytes without a separator ends the search.
inline constexpr std::size_t MaxRecordSize = 1 << 20;

/// What a sink answers after each record.
enum class SinkReply { GoOn, Stop };

/// Takes each found record's display text, in file order, while the scan runs.
/// Contract: answer GoOn to continue, Stop to end the search quietly; throw to fail it.
/// The text is valid only during the call.
using ResultSink = std::function<SinkReply(std::string_view line)>;

/// Tuning that tests vary; the defaults are the program's.
struct SearchOptions {
  std::size_t blockSize = BlockSize;
  /// Bytes asked of the source per read, beneath the blocks.
  std::size_t readSize = 1 << 20;
  std::size_t maxRecordSize = MaxRecordSize;
};

/// Called before each read of the file, so a caller can show progress while nothing is found.
using ReadHook = std::function<void()>;

/// Position (from 1) of the last byte equal to value in text; 0 when there is none.
std::size_t LastBytePos(char value, std::string_view text);

/// The query's blank-separated words, upper-cased, trimmed and in stored form.
std::vector<std::string> SearchWords(std::string_view query);

/// Sends every record of the file that holds all of the query's words to the sink.
/// An empty or blank query returns without opening the file. Raises DirectoryError.
void SearchDirectory(std::string_view query, const std::string& fileName, const ResultSink& sink,
                     const SearchOptions& options = {}, const ReadHook& beforeRead = {});

/// The same search over any byte source; path only names it in errors.
void SearchSource(std::string_view query, ByteSource& source, const std::string& path,
                  const ResultSink& sink, const SearchOptions& options = {});

}  // namespace velmorin

#pragma once
// What a search hands its sink once, at its end: the counts and the notes of the whole search.

#include <cstdint>
#include <optional>

namespace velmorin {

/// How the file's shift was decided.
enum class ShiftVerdict : std::uint8_t {
  None,    // no pass read the file (a blank query, a stop before the first read)
  Given,   // by the options
  Told,    // from the file's sample
  Untold,  // the sample could not tell it: the default was used (the sink heard ShiftUntold)
};

/// What came of the similar entries.
enum class SimilarEnd : std::uint8_t {
  NotSought,   // something exact was found, the sink takes none, or the query means nothing else
  Found,       // similar entries were found (they came after BeginSimilar)
  NoneFound,   // nothing exact, and similar entries were sought and none was found either
  NeedRewind,  // nothing exact, the query may mean something else, but the source cannot be
               // read again (a pipe): none was sought
};

/// The source ended before the size it had when the search started: the file became shorter
/// while it was searched. What was delivered is every record before endedAt, whole, as for a
/// file of that size. endedAt is where the read that returned nothing began (in ranges, the
/// first such in file order; over several passes, the least).
struct SourceCut {
  std::uint64_t sizeAtStart;
  std::uint64_t endedAt;
};

/// One search, told once at its end (ResultSink::Finished).
struct SearchSummary {
  /// Records the scans read whole to test them against the words: those around a lead's hit
  /// (the scan skips the others unread; a range read again counts again).
  std::uint64_t recordsRead = 0;
  /// Bytes the passes' scans read of the source, every pass counted (the shift's sample
  /// pieces read apart from them are not).
  std::uint64_t bytesRead = 0;
  /// Records found: those delivered to the sink (the one it answered Stop or Count to
  /// included) and those counted after a Count (ResultSink::Counted): as many as a sink that
  /// takes every record would have been handed.
  std::uint64_t found = 0;
  ShiftVerdict shift = ShiftVerdict::None;
  /// The shift the file was read with; none when ShiftVerdict::None.
  std::optional<unsigned char> shiftUsed;
  SimilarEnd similar = SimilarEnd::NotSought;
  /// The sink answered Stop: the search ended there, quietly; else it is complete.
  bool stopped = false;
  /// The file became shorter while it was searched; never for a pipe, nor after a stop.
  std::optional<SourceCut> cut;
};

}  // namespace velmorin

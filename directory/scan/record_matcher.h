#pragma once
// The scan's record matcher: the lead word, the record edges around its hits, the record
// bound, and the report of each record that holds every word.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/query/prepared_query.h"
#include "directory/scan/finder.h"
#include "directory/text/record_decoder.h"
#include "directory/scan/rolling_window.h"
#include "directory/base/options.h"
#include "directory/base/sink.h"

namespace velmorin {

/// Bytes of the first read that the choice of the lead word looks at.
inline constexpr std::size_t LeadSample = 256 << 10;
/// How many of a query's words the choice of the lead counts in that sample, so a query of
/// very many words costs no more than a few passes over it.
inline constexpr std::size_t SampledWords = 8;

/// The index of the word whose hits locate candidate records: of the longest few distinct
/// words, the one with the fewest occurrences in the sample (longer first on a tie). Every
/// reported record holds every word, so the choice changes only the speed. Empty when a word
/// holds a separator in stored form: it could only match across two records, so none matches.
std::optional<std::size_t> ChooseLead(const std::vector<std::string>& words, std::string_view sample);

/// The exact words: the lead word's hits locate candidate records, the other distinct words
/// not inside the lead each must occur in a candidate. The matcher's lead and record test.
class ExactWords {
 public:
  /// words in stored form; sample, the first bytes read, chooses the lead.
  ExactWords(const std::vector<std::string>& words, std::string_view sample);
  /// The prepared query's words, in stored form with the file's shift.
  ExactWords(const PreparedQuery& query, unsigned char shift, std::string_view sample)
      : ExactWords(query.Stored(shift), sample) {}

  /// False when no record can match, so nothing is sought.
  bool HasLead() const { return lead_.has_value(); }
  /// The first hit of the lead wholly inside [begin, end), or nullptr.
  const char* Find(const RollingWindow& /*window*/, const char* begin, const char* end) const {
    return lead_->Find(begin, end);
  }
  /// Bytes from the last hit on that hold no separator.
  std::size_t HitSize() const { return lead_->size(); }
  /// Bytes before a searched range's end where a hit may begin that the search could not see whole.
  std::size_t Overlap() const { return lead_->size() - 1; }
  /// Nothing to forget between ranges: each Find searches afresh.
  void Restart() {}
  /// The lead word; only when HasLead.
  const Finder& lead() const { return *lead_; }
  /// Whether the query is one word of one stored byte, which every record holding it
  /// matches: such a count tells records apart by masks (dense_count.h), not hit by hit.
  bool LoneByte() const { return lead_ && lead_->size() == 1 && others_.empty(); }
  /// Whether a candidate record (stored form) holds every other word. In line in the scan:
  /// every candidate record passes here.
  [[gnu::always_inline]] bool Holds(std::string_view record) const {
    for (const Finder& word : others_) {
      if (!word.In(record)) return false;
    }
    return true;
  }

 private:
  std::optional<Finder> lead_;  // empty when no record can match
  std::vector<Finder> others_;  // the other distinct words not inside the lead, longest first
};

/// Finds, in the bytes a RollingWindow takes, the records that Match accepts, and hands each
/// one to the sink: its display text, its offset (its first stored byte's) and the kind given;
/// once counting (the sink answered Count to a record, or CountRest), it only counts them, in
/// their stored form, and decodes none.
/// Match gives the lead (HasLead, Find, HitSize, Overlap, Restart) and the record test (Holds), as ExactWords does; it is a template parameter, so the scan's
/// inner loop calls it directly. Below, "the lead word" is Match's lead and "the word's length
/// less one" its Overlap: SimilarWords leads with several needles (each byte searched once
/// per needle) or with a number's last digit (no overlap: a hit too near taken to tell is one).
///
/// The scan's positions, all absolute file offsets, stand in this order:
///
///   window origin <= record start <= clear-to <= taken <= data end
///   record start <= search position <= taken               (while no hit is open)
///   taken - record start <= maxRecordSize                    (after each ScanTaken)
///
/// The record start is the first byte of a record (0, or one past a separator); [record
/// start, clear-to) holds no separator. While a hit is open, the record at the record start
/// holds the lead word and its end is sought from clear-to on. Otherwise the lead word is
/// sought from the search position, which after a pass with no hit lies the word's length
/// less one before taken, so a hit cut by a block end is found whole in the next pass.
///
/// The record bound is exact: every record before the record start is at most maxRecordSize
/// bytes, and so is each record in [record start, taken) as far as taken; a record found
/// longer ends the search with its start offset, after every record before it was reported.
/// So a reported record is at most maxRecordSize bytes (its decoded line fits the line
/// buffer), and the window keeps at most maxRecordSize bytes before taken plus less than a
/// block after it: with a read and the alignment, that is the window's capacity.
///
/// Each byte is searched for the lead word once (but for a hit's length at the end of a
/// pass) and for separators a bounded number of times: backwards from a hit to the record
/// start, forwards to the record end, and for the bound once per maxRecordSize bytes.
template <class Match>
class BasicRecordMatcher {
 public:
  /// The scan starts at file offset start, a record start; each record found is of kind, its
  /// spans found by spans.
  BasicRecordMatcher(Match match, std::uint64_t start, RecordDecoder decode, ResultSink& sink,
                     std::size_t maxRecordSize, const std::string& path, RecordKind kind = RecordKind::Exact,
                     const RecordSpans* spans = nullptr);

  /// Reports every record that ends before the window's taken end, checking the bound as far;
  /// Stop when the sink answered Stop (nothing more may be read or reported).
  SinkReply ScanTaken(const RollingWindow& window);
  /// Moves the record start up to the record the next scan begins in, so a Fill keeps little.
  void Settle(const RollingWindow& window);
  /// The first byte the next scan needs.
  std::uint64_t keepFrom() const { return at_.recStart; }
  /// Records that went to the sink.
  std::uint64_t reported() const { return at_.reported; }
  /// Records counted, not handed over (after a scan that raised too, those before the error).
  std::uint64_t counted() const { return counted_; }
  /// Those counted since the last call.
  std::uint64_t TakeCounted() { return counted_ - std::exchange(told_, counted_); }
  /// From here on it counts the records it finds and hands none over (the sink answered Count
  /// elsewhere: to its progress); for good, restarts included.
  void CountRest() { at_.counting = true; }
  bool counting() const { return at_.counting; }
  /// Records tested against every word (those around the lead's hits), for the summary.
  std::uint64_t tested() const { return at_.tested; }
  /// The same, counted anew from here.
  std::uint64_t TakeTested() { return std::exchange(at_.tested, 0); }
  /// Starts over at file offset start, a record start, with the match's search restarted,
  /// keeping the line buffer: a search in ranges moves one matcher from range to range.
  void Restart(std::uint64_t start);

 private:
  // The positions the scan moves (see above), as one value, so that ScanTaken keeps a copy in
  // registers across the sink's calls rather than storing and loading each one around them.
  struct Cursor {
    std::uint64_t recStart;
    std::uint64_t clearTo;
    std::uint64_t searchFrom;
    bool hitOpen;
    bool counting;  // records are counted, not handed over
    // Counted here, not in the matcher's fields, so they stay in registers too.
    std::uint64_t tested;    // records tested against every word
    std::uint64_t reported;  // records that went to the sink
  };

  // Raises when a record at or after the record start is longer than the bound within
  // [record start, upTo); moves the record start forward by jumps of up to the bound. In line:
  // it runs twice per hit, and a look is rarely due.
  void CheckBound(const RollingWindow& window, std::uint64_t upTo, Cursor& at) const {
    if (upTo - at.recStart > maxRecordSize_) at = Bounded(window, upTo, at);
  }
  Cursor Bounded(const RollingWindow& window, std::uint64_t upTo, Cursor at) const;
  SinkReply Report(std::string_view record, std::uint64_t offset, Cursor& at);
  void AssertOrder(const RollingWindow& window) const;

  Match match_;
  const RecordDecoder decode_;
  ResultSink& sink_;
  LineRoom* const room_;  // the sink's, asked once
  FoundRecord found_;  // handed to the sink: its kind and spans set once, its text and offset each time
  const std::size_t maxRecordSize_;
  const std::string& path_;
  std::unique_ptr<char[]> line_;  // the decoded record handed to the sink, where it offers no room

  Cursor at_;
  std::uint64_t counted_ = 0;  // records counted while counting
  std::uint64_t told_ = 0;     // of them, given by TakeCounted
};

}  // namespace velmorin

#pragma once
// A found record as the search hands it over: a value, the same in sequence and in ranges.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace velmorin {

/// How a record matched the query.
enum class RecordKind : std::uint8_t {
  Exact,    // holds every word as typed
  Reading,  // holds every word in one of its readings (the similar pass)
  Typo,     // holds every word with at most one typo (the last similar pass)
  Number,   // found by a typed telephone number's digits (a similar pass led by the number)
};

/// A position and a length in a record's display text, in bytes (its characters on screen).
using TextSpan = std::pair<std::size_t, std::size_t>;

/// Where the matched words stand in a found record's text: the search gives one made from its
/// query (QuerySpans), asked only when a sink wants the spans.
class RecordSpans {
 public:
  /// For an exact record, every occurrence of each word; for a similar one, the reading of
  /// each word that matched and the whole of a telephone number. Unsorted, may overlap.
  virtual std::vector<TextSpan> Of(std::string_view text, RecordKind kind) const = 0;

 protected:
  ~RecordSpans() = default;
};

/// One record that holds every word.
struct FoundRecord {
  /// Its display text, valid only during the sink's call.
  std::string_view text;
  /// Where its first stored byte lies in the file: from the start of the stream for a pipe.
  std::uint64_t offset = 0;
  RecordKind kind = RecordKind::Exact;
  /// What finds its spans; none: it has none to tell.
  const RecordSpans* spans = nullptr;

  /// The spans of the matched words in text, computed now, at the call, so a sink that only
  /// counts pays nothing for them. On the thread the record came on, during the call.
  std::vector<TextSpan> Spans() const { return spans != nullptr ? spans->Of(text, kind) : std::vector<TextSpan>(); }
};

}  // namespace velmorin

#pragma once
// A found record as the search hands it over: a value, the same in sequence and in ranges.

#include <cstdint>
#include <string_view>

namespace velmorin {

/// How a record matched the query.
enum class RecordKind : std::uint8_t {
  Exact,    // holds every word as typed
  Reading,  // holds every word in one of its readings (the similar pass)
  Typo,     // holds every word with at most one typo (the last similar pass)
  Number,   // found by a typed telephone number's digits (a similar pass led by the number)
};

/// One record that holds every word.
struct FoundRecord {
  /// Its display text, valid only during the sink's call.
  std::string_view text;
  /// Where its first stored byte lies in the file: from the start of the stream for a pipe.
  std::uint64_t offset = 0;
  RecordKind kind = RecordKind::Exact;
};

}  // namespace velmorin

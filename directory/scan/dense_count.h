#pragma once
// The count of a query of one stored byte: every record that holds the byte counts, so the
// records are told apart by masks of a vector of bytes at a time, not sought hit by hit.

#include <cstddef>

namespace velmorin {

/// What a count over a span of bytes ended with.
struct DenseRun {
  std::size_t records = 0;          // records that ended in the span and held the byte
  const char* recordStart = nullptr;  // the record open at the span's end, or the one too long
  bool holds = false;               // that open record holds the byte already
  bool overlong = false;            // stopped at a record longer than the bound, not counted
};

/// Counts the records that end in [from, end) and hold byte (never the separator), going on
/// from the record at recordStart, whose bytes before from hold no separator and, when holds
/// is true, the byte. A record whose separator lies more than maxRecord bytes after its start
/// stops the count there (overlong), so the caller raises for it after what went before.
DenseRun CountHolding(char byte, const char* recordStart, const char* from, const char* end, std::size_t maxRecord,
                      bool holds);

/// The same, a byte at a time: the reference the kernel is tested against, and the code where
/// the CPU runs no AVX2.
DenseRun CountHoldingByBytes(char byte, const char* recordStart, const char* from, const char* end,
                             std::size_t maxRecord, bool holds);

}  // namespace velmorin

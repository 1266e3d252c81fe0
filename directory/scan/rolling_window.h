#pragma once
// The scan's rolling window over a byte source: storage, alignment, reads, compaction, and
// the end of the whole blocks taken. Positions are absolute file offsets, so rolling the
// buffer moves only the window's origin.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "directory/io/byte_source.h"
#include "directory/base/options.h"

namespace velmorin {

/// Holds the bytes [origin, dataEnd) of a source in one buffer, refilled by large reads.
///
/// Invariants: origin <= taken <= dataEnd, where taken is the end of the whole blocks of
/// blockSize bytes read so far (dataEnd itself once the source has ended; never before the
/// start, for a source that begins inside a block). Only bytes before taken are scanned, so a
/// read failing mid-block delivers nothing of that block. The caller names with each Fill the
/// first byte it still needs (keepFrom, origin <= keepFrom <= taken); what lies before may go.
/// The buffer holds maxRecordSize + blockSize + readSize + ReadAlign bytes: the caller keeps
/// at most a record's bound of bytes before taken (see BasicRecordMatcher), fewer than a block lie
/// between taken and dataEnd, a read adds readSize, and aligning the next read costs less than
/// ReadAlign. Readable slack on either side lets the separator kernels load whole vectors at
/// the edges.
class RollingWindow {
 public:
  /// The source's first byte stands at file offset start (0 for a whole file).
  RollingWindow(ByteSource& source, const SearchOptions& options, std::uint64_t start = 0);
  RollingWindow(const RollingWindow&) = delete;
  RollingWindow& operator=(const RollingWindow&) = delete;

  /// Empties the window to take the same source again from file offset start, keeping its
  /// storage (a range search moves one window from range to range).
  void Restart(std::uint64_t start);

  /// Reads once into the buffer; first moves [keepFrom, dataEnd) to the front when room runs
  /// short, or when so little is kept that reading at the front keeps the buffer's pages hot.
  /// It knows no sink: the scan that calls it asks the sink's Progress before each read.
  void Fill(std::uint64_t keepFrom);

  /// Where the byte at a file offset in [origin, dataEnd] is held.
  const char* At(std::uint64_t offset) const {
    assert(origin_ <= offset && offset <= dataEnd_);
    return front_ + (offset - origin_);
  }
  /// The file offset of a byte held at p.
  std::uint64_t OffsetOf(const char* p) const { return origin_ + static_cast<std::uint64_t>(p - front_); }

  /// At and OffsetOf as a value, valid until the next Fill: a loop over many positions keeps
  /// it in registers, where the window's own fields would be loaded again after each call out,
  /// and each conversion is one addition (the address of offset 0, were it held, as a number).
  struct Map {
    std::uintptr_t zero;
    std::uint64_t origin, end;  // for the asserts
    const char* At(std::uint64_t offset) const {
      assert(origin <= offset && offset <= end);
      return reinterpret_cast<const char*>(zero + offset);
    }
    std::uint64_t OffsetOf(const char* p) const { return reinterpret_cast<std::uintptr_t>(p) - zero; }
  };
  Map map() const { return {reinterpret_cast<std::uintptr_t>(front_) - origin_, origin_, dataEnd_}; }

  /// The first byte held.
  std::uint64_t origin() const { return origin_; }
  /// One past the last byte of the whole blocks taken: the end of what may be scanned.
  std::uint64_t taken() const { return taken_; }
  /// One past the last byte read.
  std::uint64_t dataEnd() const { return dataEnd_; }
  /// True once the source has nothing more.
  bool ended() const { return ended_; }
  /// The bytes held from the origin, at most max of them (after the first read: its bytes).
  std::string_view Held(std::size_t max) const;
  /// Raises the read error a scan in sequence would meet before the block that holds offset
  /// (a byte held) is whole: taken may end inside a block where a range's source ended, and
  /// the rest of that block is then read.
  void ReadBlockOf(std::uint64_t offset) const;

 private:
  void Compact(std::uint64_t keepFrom);
  // Bytes free after the data, for the next read.
  std::size_t Room() const;

  ByteSource& source_;
  const std::size_t blockSize_;
  const std::size_t readSize_;
  const std::size_t maxRecordSize_;
  const std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  char* const buffer_;   // inside storage_, aligned for reads, with slack either side
  char* front_;          // where origin_ is held: buffer_ plus less than ReadAlign
  std::uint64_t start_;  // the source's first byte
  std::uint64_t origin_;
  std::uint64_t taken_;
  std::uint64_t dataEnd_;
  bool ended_ = false;
};

}  // namespace velmorin

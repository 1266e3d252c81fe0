#pragma once
// What the window's searches read.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "directory/io/byte_source.h"

namespace velmorin {

/// Opens what a search of fileName reads, on the search's thread; raises DirectoryError.
/// Tests hand in slow or scripted sources.
using SourceOpener = std::function<std::unique_ptr<ByteSource>(const std::string& fileName)>;

/// The directory file itself, opened for reading without waiting: anything but a regular file
/// (a pipe, a device, a socket, a folder) is refused with a DirectoryError that says what it is.
std::unique_ptr<ByteSource> OpenDirectoryFile(const std::string& fileName);

/// What the refusal of a file of this type (st_mode) says.
std::string NotAFileMessage(unsigned mode);

/// How far a search has read: bytes taken from its source, in sequence and at offsets, in the
/// pass over the file it is in, and the source's size (0 when it has none). Written by the
/// search's threads, read by the window's.
struct ReadProgress {
  std::atomic<std::uint64_t> done{0};    // read in sequence
  std::atomic<std::uint64_t> doneAt{0};  // read at offsets
  std::atomic<std::uint64_t> size{0};
  /// The pass over the file, from 1: a search reads it again for similar entries, and again
  /// for a typo, when nothing was found before.
  std::atomic<unsigned> pass{1};
  /// How far the pass has read, 0 to 1; empty for a source with no size.
  std::optional<double> Share() const;
  /// How far the search has read. A search in sequence also reads the file's head at offsets,
  /// to tell its shift, and then reads it again: its own reads tell. A search in ranges reads
  /// only at offsets, and its few reads of the head and of the shift's pieces are not worth
  /// telling apart.
  std::uint64_t Done() const {
    const std::uint64_t inSequence = done.load(std::memory_order_relaxed);
    return inSequence > 0 ? inSequence : doneAt.load(std::memory_order_relaxed);
  }
};

/// The source a search reads, counting what it reads into a progress: the sink's progress call
/// carries no position. Starting over starts the count over, for the pass that reads it again;
/// so does, for a pass in ranges, a read in the file's first quarter once more than three
/// quarters were read (a pass reads its ranges in order, no more of them at once than the
/// threads' lookahead, which holds far less than half of a file large enough for ranges, and
/// so does the head the search reads first, at offsets, to tell the shift).
class CountingSource final : public ByteSource, public PositionalSource {
 public:
  CountingSource(std::unique_ptr<ByteSource> inner, ReadProgress& progress);

  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override { return inner_->AtEnd(); }
  PositionalSource* Positional() override { return positional_ != nullptr ? this : nullptr; }
  bool Rewind() override;
  void ReadOn(std::uint64_t end) override { inner_->ReadOn(end); }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override;
  std::uint64_t SizeHint() const override { return positional_->SizeHint(); }
  bool EndsAt(std::uint64_t offset) const override { return positional_->EndsAt(offset); }

 private:
  const std::unique_ptr<ByteSource> inner_;
  PositionalSource* const positional_;
  ReadProgress& progress_;
};

}  // namespace velmorin

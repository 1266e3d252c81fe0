#pragma once
// Where a search reads its bytes from: the directory file, or a stand-in in tests.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmorin {

/// A source that reads at any offset, from several threads at once, and knows its size.
class PositionalSource {
 public:
  virtual ~PositionalSource() = default;
  /// Reads up to size bytes at offset into dest and returns how many arrived; 0 only at the
  /// end. Safe from several threads at once; raises DirectoryError on failure.
  virtual std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) = 0;
  /// The size when the source was opened: where a search plans its ranges (it may have grown).
  virtual std::uint64_t SizeHint() const = 0;
  /// True when nothing lies at or after offset, so the end needs no empty read.
  virtual bool EndsAt(std::uint64_t offset) const = 0;
};

/// A read-only stream of bytes. Read and AtEnd raise DirectoryError on failure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to size bytes into dest and returns how many arrived; 0 only at the end.
  virtual std::size_t Read(char* dest, std::size_t size) = 0;
  /// True once nothing more can arrive.
  virtual bool AtEnd() const = 0;
  /// The same bytes read at any offset, or nullptr when the source cannot (a pipe) or its
  /// size is unknown.
  virtual PositionalSource* Positional() { return nullptr; }
  /// Starts over at the first byte, for a second search; false when the source cannot (a
  /// pipe), and then it is as it was.
  virtual bool Rewind() { return false; }
  /// Once it has ended: reads on up to file offset end, dropping the bytes, and raises what a
  /// read there raises. A source that ends where the file ends has nothing there; one that
  /// ends inside a block (a range) so learns whether the scan in sequence could take the block.
  virtual void ReadOn(std::uint64_t /*end*/) {}
};

/// A file opened read-only, closed when the object goes. It is read until a read returns
/// nothing; the size it gives only spares that last read while it holds.
class FileSource final : public ByteSource, public PositionalSource {
 public:
  /// Opens path for reading only; raises DirectoryError ("File not found", ...) on failure.
  explicit FileSource(std::string path);
  /// Takes fd, open for reading on the file path names, and closes it when the object goes;
  /// for a caller that checked the file on the descriptor it opened.
  FileSource(int fd, std::string path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override;
  /// Itself, for a regular file with blocks on disk: its size is known.
  PositionalSource* Positional() override;
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override;
  std::uint64_t SizeHint() const override;
  bool EndsAt(std::uint64_t offset) const override;
  /// Seeks back to the start; false when the file cannot seek (a pipe, a terminal).
  bool Rewind() override;

 private:
  // True when the file is now longer than what was read: the hint is raised to its new size.
  bool Grew();

  std::string path_;
  int fd_ = -1;
  bool ended_ = false;
  // The size of a regular file with blocks on disk, so the end is seen without an empty read
  // after it; -1 when the file gives none that can be trusted.
  long long sizeHint_ = -1;
  long long position_ = 0;
};

}  // namespace velmorin

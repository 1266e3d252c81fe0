#pragma once
// Where a search reads its bytes from: the directory file, or a stand-in in tests.

#include <cstddef>
#include <string>

namespace velmorin {

/// A read-only stream of bytes. Read and AtEnd raise DirectoryError on failure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to size bytes into dest and returns how many arrived; 0 only at the end.
  virtual std::size_t Read(char* dest, std::size_t size) = 0;
  /// True once nothing more can arrive.
  virtual bool AtEnd() const = 0;
  /// Starts over at the first byte, for a second search; false when the source cannot (a
  /// pipe), and then it is as it was.
  virtual bool Rewind() { return false; }
};

/// A file opened read-only, closed when the object goes. It is read until a read returns
/// nothing; the size it gives only spares that last read while it holds.
class FileSource final : public ByteSource {
 public:
  /// Opens path for reading only; raises DirectoryError ("File not found", ...) on failure.
  explicit FileSource(std::string path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override;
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

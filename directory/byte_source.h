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
};

/// A file opened read-only, closed when the object goes.
class FileSource final : public ByteSource {
 public:
  /// Opens path for reading only; raises DirectoryError ("File not found", ...) on failure.
  explicit FileSource(std::string path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(char* dest, std::size_t size) override;
  bool AtEnd() const override;

 private:
  std::string path_;
  int fd_ = -1;
  bool ended_ = false;
  // Known size of a regular file, so the end is seen without an empty read after it.
  long long size_ = -1;
  long long position_ = 0;
};

}  // namespace velmorin

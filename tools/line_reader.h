#pragma once
// The lines of a list read from a descriptor in bounded memory: a line longer than the bound is
// refused as soon as it passes it, however long it goes on (a 1 GiB line, /dev/zero).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velmorin {

class LineReader {
 public:
  enum class Got { Line, End, TooLong };

  /// Reads fd (not owned); lines of up to maxLine bytes, without their '\n'.
  LineReader(int fd, std::size_t maxLine);

  /// The next line in line, valid until the next call; raises DirectoryError (for name) when
  /// a read fails.
  Got Next(std::string_view& line, const std::string& name);

 private:
  int fd_;
  std::size_t maxLine_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, scanned_ = 0, end_ = 0;  // the line so far, how far it holds no '\n'
  bool ended_ = false;
};

}  // namespace velmorin

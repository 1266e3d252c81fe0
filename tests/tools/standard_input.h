#pragma once
// For the tools' "-": the test process's standard input, put elsewhere for a while.

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace velmorin::testing {

/// While it lives, standard input reads bytes: from the file path names (a file that can be
/// read at offsets and again), or from a pipe that holds them and then ends.
class StandardInputFrom {
 public:
  enum class Kind { File, Pipe };

  StandardInputFrom(Kind kind, const std::string& bytes, const std::string& path) : saved_(::dup(0)) {
    int fd = -1;
    if (kind == Kind::File) {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || Put(fd, bytes) || ::lseek(fd, 0, SEEK_SET) != 0) throw std::runtime_error("no input file");
    } else {
      int ends[2];
      // A pipe holds 64 KiB without a reader; the tests' inputs are smaller.
      if (bytes.size() > 60000 || ::pipe(ends) != 0 || Put(ends[1], bytes)) throw std::runtime_error("no pipe");
      ::close(ends[1]);
      fd = ends[0];
    }
    ::dup2(fd, 0);
    ::close(fd);
  }
  ~StandardInputFrom() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  // True when the bytes could not all be written.
  static bool Put(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n <= 0) return true;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return false;
  }
  int saved_;
};

}  // namespace velmorin::testing

// The read-only limit: reads a file front to back in 1 MiB read() calls and prints its size.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velmorin-read-limit FILE\n", stderr);
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "velmorin-read-limit: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  constexpr std::size_t Chunk = 1 << 20;
  // Page-aligned, as the kernel copies misaligned reads far slower.
  char* buffer = static_cast<char*>(std::aligned_alloc(4096, Chunk));
  unsigned long long total = 0;
  for (ssize_t got; (got = ::read(fd, buffer, Chunk)) != 0; total += static_cast<unsigned long long>(got)) {
    if (got < 0 && errno != EINTR) {
      std::fprintf(stderr, "velmorin-read-limit: %s: %s\n", argv[1], std::strerror(errno));
      return 2;
    }
    if (got < 0) got = 0;
  }
  std::printf("%llu\n", total);
  std::free(buffer);
  ::close(fd);
  return 0;
}

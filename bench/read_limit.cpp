// The read-only limit: reads a file front to back in 1 MiB read() calls and prints its size.
// With --threads N, N threads read it in 1 MiB pread() calls at once, each taking the next
// MiB not yet taken: the limit of the search on N threads.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t Chunk = 1 << 20;

bool Fail(const char* path) {
  std::fprintf(stderr, "velmorin-read-limit: %s: %s\n", path, std::strerror(errno));
  return false;
}

// One pass of read() calls.
bool ReadInSequence(int fd, const char* path, unsigned long long& total) {
  // Page-aligned, as the kernel copies misaligned reads far slower.
  char* buffer = static_cast<char*>(std::aligned_alloc(4096, Chunk));
  for (ssize_t got; (got = ::read(fd, buffer, Chunk)) != 0; total += static_cast<unsigned long long>(got)) {
    if (got < 0 && errno != EINTR) return Fail(path);
    if (got < 0) got = 0;
  }
  std::free(buffer);
  return true;
}

// threads threads of pread() calls, each on the next MiB.
bool ReadInParallel(int fd, const char* path, unsigned threads, unsigned long long& total) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(path);
  const auto size = static_cast<unsigned long long>(st.st_size);
  std::atomic<unsigned long long> next{0}, read{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) {
    pool.emplace_back([&] {
      char* buffer = static_cast<char*>(std::aligned_alloc(4096, Chunk));
      for (unsigned long long at; (at = next.fetch_add(Chunk)) < size;) {
        const ssize_t got = ::pread(fd, buffer, Chunk, static_cast<off_t>(at));
        if (got < 0) {
          failed = true;
          break;
        }
        read += static_cast<unsigned long long>(got);
      }
      std::free(buffer);
    });
  }
  for (std::thread& t : pool) t.join();
  total = read;
  return failed ? Fail(path) : true;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  int arg = 1;
  if (argc == 4 && std::string_view(argv[1]) == "--threads") {
    threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    arg = 3;
  }
  if (argc != arg + 1) {
    std::fputs("usage: velmorin-read-limit [--threads N] FILE\n", stderr);
    return 2;
  }
  const char* path = argv[arg];
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(path), 2;
  unsigned long long total = 0;
  const bool ok = threads == 0 ? ReadInSequence(fd, path, total) : ReadInParallel(fd, path, threads, total);
  ::close(fd);
  if (!ok) return 2;
  std::printf("%llu\n", total);
  return 0;
}

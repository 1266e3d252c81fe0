// velmorin-find under a limit on its address space (as `prlimit --as` or `ulimit -v` sets it)
// on a file searched in ranges: a limit that leaves room for one thread's buffers is enough,
// and so is every larger one. A thread that cannot have its buffers (or its stack) is one
// thread fewer, not an out-of-memory failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "directory/base/options.h"
#include "tests/support/support.h"
#include "tools/find.h"
#include "tools/pack.h"

namespace velmorin {
namespace {

struct Limited {
  int status;  // the exit status, or -1 when the child did not exit
  std::string out, err;
};

// Runs velmorin-find with args in a child whose address space may grow by extra bytes above
// what it holds at the start.
Limited FindWithin(std::size_t extra, const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const pid_t child = ::fork();
  if (child == 0) {
    ::malloc_trim(0);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra;
    const rlimit bound{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(99);
    const int status = RunFind(args, out, err, false);
    std::fflush(out);
    std::fflush(err);
    ::_exit(status);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return {-1, {}, {}};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadStream(out), testing::ReadStream(err)};
}

// The limit is swept from a few MiB above the start (room for no thread's buffers, or for the
// calling thread's alone) to far more than four threads need: from the least that works, every
// larger one finds the same entries, each with the threads it could have.
TEST(MemoryLimit, EveryLimitFromTheLeastThatWorksFindsTheSameEntries) {
  if (testing::AddressSanitized) GTEST_SKIP() << "the address sanitizer reserves memory of its own";
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer reserves memory of its own";
#endif
  testing::TempDir dir;
  const std::string file = dir / "velmorin.tel";
  {
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(RunPack({"--demo", "2300000", file}, out, out), 0);
    std::fclose(out);
  }
  const std::vector<std::string> args = {"--file", file, "--count", "45"};
  const Limited free = FindWithin(std::size_t{1} << 40, args);
  ASSERT_EQ(free.status, 0) << free.err;
  bool worked = false;
  for (std::size_t mib = 2; mib <= 80; mib += 2) {
    const Limited run = FindWithin(mib << 20, args);
    if (!worked && run.status == 2 && run.err == "velmorin-find: out of memory\n") continue;
    worked = true;
    EXPECT_EQ(run.status, 0) << mib << " MiB above the start: " << run.err;
    EXPECT_EQ(run.out, free.out) << mib << " MiB above the start";
  }
  EXPECT_TRUE(worked);
}

}  // namespace
}  // namespace velmorin

/*
 * Runs the lookup with a 64 KiB output buffer, flushed after each entry on a terminal.
 */
#include <cstdio>
#include <new>
#include <unistd.h>

#include "tools/find.h"

int main(int argc, char** argv) {
  const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  // Static because stdout still uses it at exit, after main has returned.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  try {
    return velmorin::RunFind({argv + 1, argv + argc}, stdout, stderr, terminal);
  } catch (const std::bad_alloc&) {  // the arguments themselves did not fit
    std::fputs("velmorin-find: out of memory\n", stderr);
    return 2;
  }
}

#include <cstdio>
#include <unistd.h>

#include "tools/find.h"

int main(int argc, char** argv) {
  const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  return velmorin::RunFind({argv + 1, argv + argc}, stdout, stderr, terminal);
}

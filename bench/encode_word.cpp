// Prints a typed word (UTF-8) in stored form: raw bytes for grep -f, or a byte regex for ripgrep.
#include <cstdio>
#include <string>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "--raw" && mode != "--regex") {
    std::fputs("usage: velmorin-encode --raw|--regex WORD\n", stderr);
    return 2;
  }
  const std::string stored = velmorin::EncodeWord(velmorin::QueryFromUtf8(argv[2]));
  if (mode == "--raw") {
    std::fwrite(stored.data(), 1, stored.size(), stdout);
    return 0;
  }
  // ripgrep takes no pattern file that is not UTF-8; a byte regex without Unicode mode it does.
  std::fputs("(?-u)", stdout);
  for (unsigned char c : stored) std::printf("\\x%02X", c);
  std::fputs("\n", stdout);
  return 0;
}

// Writes a directory file's entries in display form, one a line, for text tools to search the
// same directory: in Windows-1251 (one byte a letter, so one edit is one byte), or UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/text/shift.h"

int main(int argc, char** argv) {
  const bool utf8 = argc == 3 && std::string_view(argv[1]) == "--utf8";
  if (argc != 2 && !utf8) {
    std::fputs("usage: velmorin-decode [--utf8] FILE\n", stderr);
    return 2;
  }
  std::FILE* in = std::fopen(argv[argc - 1], "rb");
  if (in == nullptr) {
    std::perror(argv[argc - 1]);
    return 1;
  }
  std::string data;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) data.append(buffer, n);
  std::fclose(in);
  const unsigned char shift = velmorin::DetectShift(std::string_view(data).substr(0, velmorin::ShiftHeadSize)).shift;
  std::string line, converted;
  // A record is reported only with its separator, so an unclosed last one is left out here too.
  for (std::size_t start = 0, end; (end = data.find(velmorin::RecordSeparator, start)) != std::string::npos;
       start = end + 1) {
    line = velmorin::DecodeRecord(std::string_view(data).substr(start, end - start), shift);
    if (utf8) {
      velmorin::Cp1251ToUtf8Into(line, converted);
      line.swap(converted);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

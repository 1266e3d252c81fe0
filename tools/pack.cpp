#include "tools/pack.h"

#include <charconv>
#include <fstream>
#include <optional>

#include "directory/codec.h"
#include "directory/codepage.h"
#include "directory/error.h"
#include "tools/demo.h"

namespace velmorin {
namespace {

constexpr const char* Usage =
    "usage: velmorin-pack [--cp1251] INPUT OUTPUT\n"
    "       velmorin-pack --demo N OUTPUT\n"
    "Writes a directory file: one entry per line of INPUT (UTF-8, or Windows-1251 with\n"
    "--cp1251), upper-cased and stored; empty lines are skipped. --demo writes N made-up entries.\n";

// A refused input line: its number and why.
struct BadLine {
  std::size_t number;
  std::string why;
};

// The line as an entry in the code page, or why it cannot be one.
std::optional<std::string> EntryOf(std::string_view line, bool cp1251, std::string& why) {
  std::string entry;
  if (cp1251) {
    entry = line;
    if (entry.find('\x98') != std::string::npos) {
      why = "byte 0x98 is not a character of Windows-1251";
      return std::nullopt;
    }
  } else {
    auto converted = Utf8ToCp1251(line);
    if (!converted) {
      why = "not UTF-8, or a character that Windows-1251 lacks";
      return std::nullopt;
    }
    entry = std::move(*converted);
  }
  if (entry.find('\0') != std::string::npos) {
    why = "a 0x00 byte";
    return std::nullopt;
  }
  if (entry.find(static_cast<char>(CodecShift)) != std::string::npos) {
    why = "the byte 0x05, which cannot be stored";
    return std::nullopt;
  }
  return entry;
}

void PutRecord(AtomicFile& out, std::string_view entry) {
  out.Write(EncodeWord(entry));
  out.Write(std::string_view("\0", 1));
}

int PackList(const std::string& input, const std::string& output, bool cp1251, std::FILE* err,
             const WriteCall& write) {
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(err, "velmorin-pack: %s: %s\n", input.c_str(), MessageForErrno(errno).c_str());
    return 2;
  }
  AtomicFile out(output, write);
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::string why;
    const auto entry = EntryOf(line, cp1251, why);
    if (!entry) {
      std::fprintf(err, "velmorin-pack: %s:%zu: refused: %s\n", input.c_str(), number, why.c_str());
      return 2;
    }
    PutRecord(out, *entry);
  }
  if (in.bad()) {
    std::fprintf(err, "velmorin-pack: %s: Read error\n", input.c_str());
    return 2;
  }
  out.Commit();
  return 0;
}

int PackDemo(const std::string& count, const std::string& output, std::FILE* err, const WriteCall& write) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
  if (ec != std::errc() || end != count.data() + count.size()) {
    std::fprintf(err, "velmorin-pack: --demo wants a count of entries, not '%s'\n", count.c_str());
    return 2;
  }
  AtomicFile out(output, write);
  DemoEntries(n, [&](std::string_view entry) { PutRecord(out, entry); });
  out.Commit();
  return 0;
}

}  // namespace

int RunPack(const std::vector<std::string>& args, std::FILE* err, WriteCall write) {
  try {
    if (args.size() == 1 && args[0] == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (args.size() == 3 && args[0] == "--demo") return PackDemo(args[1], args[2], err, write);
    if (args.size() == 3 && args[0] == "--cp1251") return PackList(args[1], args[2], true, err, write);
    if (args.size() == 2 && !args[0].starts_with("-")) return PackList(args[0], args[1], false, err, write);
    std::fputs(Usage, err);
    return 2;
  } catch (const DirectoryError& e) {
    std::fprintf(err, "velmorin-pack: %s: %s\n", e.path().c_str(), e.what());
    return 2;
  }
}

}  // namespace velmorin

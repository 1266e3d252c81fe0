/*
 * Gives tests their files, their expected answers and short ways to run the search. StoredFile and
 * StoredWith turn entries into directory bytes, OracleSearch finds the matching records by
 * decoding them one after another, and the Collect, SearchInto and Count functions run the real
 * search through one of two sinks, Appender or TallySink. SizeVariants and ParallelVariants list
 * block, read, range and thread settings under which the same search can be repeated.
 */
#include "tests/support/support.h"

#include <dirent.h>
#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/text/shift.h"
#include "directory/base/error.h"
#include "tools/demo.h"

namespace velmorin::testing {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so the string must be writable and path_ is taken
  // from it only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "velmorin-test.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away rights on the directory, and without them its contents can't be
  // removed. The error_code overloads keep failures here from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string StoredFile(const std::vector<std::string>& entries, unsigned char shift) {
  std::string bytes;
  for (const std::string& entry : entries) {
    bytes += EncodeWord(entry, shift);
    bytes += RecordSeparator;
  }
  return bytes;
}

// Does the arithmetic itself where StoredFile relies on EncodeWord. With k = 1, "AB" is stored as
// "A@" and a zero byte; differences below zero wrap, so '5' (0x35) less 0x7F gives 0xB6. An entry
// must not hold the byte k, which would become 0 and end the record early.
std::string StoredWith(const std::vector<std::string>& entries, unsigned char k) {
  std::string bytes;
  for (const std::string& entry : entries) {
    for (auto it = entry.rbegin(); it != entry.rend(); ++it) bytes += static_cast<char>(*it - k);
    bytes += '\0';
  }
  return bytes;
}

std::vector<std::string> Demo(std::size_t count) {
  std::vector<std::string> entries;
  DemoEntries(count, [&](std::string_view entry) { entries.emplace_back(entry); });
  return entries;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that can't be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> OracleSearch(std::string_view query, std::string_view fileBytes, unsigned char shift) {
  // Words: the query upper-cased, split at blanks (a blank, tab, LF, CR or no-break space),
  // each trimmed of bytes up to 0x20.
  std::vector<std::string> words;
  std::string piece;
  // The added blank ends the last word, so the loop needs no extra step after it.
  const std::string upper = UpperCase(query) + ' ';
  for (char c : upper) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\xA0') {
      piece += c;
      continue;
    }
    const std::string_view trimmed = Trim(piece);
    if (!trimmed.empty()) words.emplace_back(trimmed);
    piece.clear();
  }
  std::vector<std::string> found;
  // Without this return a blank query would match every record, since all starts out true.
  if (words.empty()) return found;
  std::size_t start = 0;
  // Only records closed by a separator count; a tail without one is passed over.
  for (std::size_t end; (end = fileBytes.find('\0', start)) != std::string_view::npos; start = end + 1) {
    const std::string display = DecodeRecord(fileBytes.substr(start, end - start), shift);
    bool all = true;
    for (const std::string& word : words) {
      // A display text never holds the shift, so a word with it is never found; one with the
      // mark of a character outside the code page is never found either.
      all = all && word.find(UnmappableMark) == std::string::npos && display.find(word) != std::string::npos;
    }
    if (all) found.push_back(display);
  }
  return found;
}

namespace {

// Appends each record's line; the search goes on.
auto Appender(std::vector<std::string>& lines) {
  // The sink keeps a reference, so lines must outlive the search.
  return RecordSink([&lines](std::string_view line) {
    lines.emplace_back(line);
    return SinkReply::GoOn;
  });
}

// Takes the first records' text, then counts; notes any call the contract rules out then.
class TallySink final : public ResultSink {
 public:
  TallySink(Tally& tally, std::size_t taking) : tally_(tally), taking_(taking) {}
  // With taking = 2 the first record gets GoOn and the second Count; a third call here sets
  // wrongCall, which then stays set. Lines already in the tally count towards taking, so it should
  // start empty.
  SinkReply Record(const FoundRecord& record) override {
    tally_.wrongCall = tally_.wrongCall || counting_ || finished_;
    tally_.lines.emplace_back(record.text);
    if (tally_.lines.size() < taking_) return SinkReply::GoOn;
    counting_ = true;
    return SinkReply::Count;
  }
  // Asks for counting before any record only when no text is wanted; otherwise the switch is left
  // to Record, once enough lines are in.
  SinkReply Progress() override {
    if (taking_ > 0) return SinkReply::GoOn;
    counting_ = true;
    return SinkReply::Count;
  }
  // A count is in order only after a Count reply, before Finished, and above zero. Even one out of
  // order is added, so wrongCall has to be checked along with the total.
  void Counted(std::uint64_t records) override {
    tally_.wrongCall = tally_.wrongCall || records == 0 || !counting_ || finished_;
    tally_.counted += records;
  }
  bool TakesSimilar() const override { return false; }
  void Finished(const SearchSummary& summary) override {
    finished_ = true;
    tally_.found = summary.found;
  }

 private:
  Tally& tally_;
  const std::size_t taking_;
  bool counting_ = false;
  bool finished_ = false;
};

}  // namespace

Tally CountAfter(std::size_t taking, std::string_view query, const std::string& fileName,
                 const SearchOptions& options) {
  Tally tally;
  SearchDirectory(query, fileName, TallySink(tally, taking), options);
  return tally;
}

// The tally belongs to the caller, so what was gathered before an exception can still be looked
// at; CountAfter loses its local one in that case.
void CountInto(Tally& tally, std::size_t taking, std::string_view query, ByteSource& source,
               const SearchOptions& options, const SearchHooks& hooks) {
  TallySink sink(tally, taking);
  SearchSource(query, source, "velmorin.tel", sink, options, hooks);
}

std::vector<std::string> Collect(std::string_view query, const std::string& fileName, const SearchOptions& options) {
  std::vector<std::string> lines;
  CollectInto(query, fileName, lines, options);
  return lines;
}

// Appends to lines without clearing them, and lines found before a failure stay with the caller,
// which Collect can't offer.
void CollectInto(std::string_view query, const std::string& fileName, std::vector<std::string>& lines,
                 const SearchOptions& options) {
  SearchDirectory(query, fileName, Appender(lines), options);
}

void SearchInto(std::string_view query, ByteSource& source, std::vector<std::string>& lines,
                const SearchOptions& options) {
  SearchSource(query, source, "velmorin.tel", Appender(lines), options);
}

void SearchInto(std::string_view query, ByteSource& source, std::vector<std::string>& lines,
                const SearchOptions& options, const SearchHooks& hooks) {
  auto sink = Appender(lines);
  SearchSource(query, source, "velmorin.tel", sink, options, hooks);
}

std::string Cp(std::string_view utf8) { return Utf8ToCp1251(utf8).value(); }

std::string OverlongMessage(std::size_t offset, std::size_t bound) {
  return "Record at byte " + std::to_string(offset) + " is longer than " + std::to_string(bound) +
         " bytes: not a directory file";
}

// With a bound of 3, "ab\0abcd" gives 3: the first record has two bytes, the second begins at 3
// and has four. A record of exactly the bound passes.
std::optional<std::size_t> OverlongStart(std::string_view bytes, std::size_t maxRecordSize) {
  for (std::size_t start = 0; start < bytes.size();) {
    // An unfinished last record is measured up to the end of the bytes, as npos is cut down to the
    // size.
    const std::size_t sep = std::min(bytes.find('\0', start), bytes.size());
    if (sep - start > maxRecordSize) return start;
    start = sep + 1;
  }
  return std::nullopt;
}

std::string ReadStream(std::FILE* stream) {
  // The tool left the position at the end of what it wrote; rewinding also flushes that output
  // before it is read.
  std::rewind(stream);
  std::string text;
  // ch is an int so that the byte 0xFF isn't taken for EOF.
  for (int ch; (ch = std::fgetc(stream)) != EOF;) text += static_cast<char>(ch);
  // Closing also deletes a tmpfile, so the stream can't be used after this call.
  std::fclose(stream);
  return text;
}

ToolRun RunTool(const std::function<int(std::FILE* out, std::FILE* err)>& run) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (out == nullptr || err == nullptr) throw std::runtime_error("no temporary stream");
  const int status = run(out, err);
  return {status, ReadStream(out), ReadStream(err)};
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  // directory_iterator promises no order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Sizes> SizeVariants() {
  std::vector<Sizes> sizes = {
      {"default", {}},
      {"block1-read1", {.blockSize = 1, .readSize = 1, .maxRecordSize = MaxRecordSize}},
      {"block3-read7", {.blockSize = 3, .readSize = 7, .maxRecordSize = MaxRecordSize}},
      {"block7-read3", {.blockSize = 7, .readSize = 3, .maxRecordSize = MaxRecordSize}},
      {"block16-read64", {.blockSize = 16, .readSize = 64, .maxRecordSize = MaxRecordSize}},
      {"block5000-read5000", {.blockSize = 5000, .readSize = 5000, .maxRecordSize = MaxRecordSize}},
  };
  // The parallel settings join the list here, so SizeVariant finds their labels too.
  for (const Sizes& s : ParallelVariants()) sizes.push_back(s);
  return sizes;
}

Sizes SizeVariant(std::string_view label) {
  for (const Sizes& s : SizeVariants()) {
    if (s.label == label) return s;
  }
  throw std::invalid_argument("no size variant " + std::string(label));
}

SearchOptions InSequence() {
  SearchOptions options;
  // Puts the threshold beyond the size of any real file, where InRanges sets it to 0 so that the
  // smallest file meets it.
  options.parallelFrom = UINT64_MAX;
  return options;
}

SearchOptions InRanges(unsigned threads, std::uint64_t rangeSize, std::size_t blockSize, std::size_t readSize,
                       std::size_t maxRecordSize) {
  return {.blockSize = blockSize,
          .readSize = readSize,
          .maxRecordSize = maxRecordSize,
          .threads = threads,
          .rangeSize = rangeSize,
          .parallelFrom = 0};
}

// Ranges this small split single records: one of 20 bytes touches at least three ranges of 7. The
// one-thread setting exercises the splitting without concurrency.
std::vector<Sizes> ParallelVariants() {
  return {
      {"threads1-range1-block1-read1", InRanges(1, 1, 1, 1)},
      {"threads2-range7-block3-read7", InRanges(2, 7, 3, 7)},
      {"threads3-range13-block7-read3", InRanges(3, 13, 7, 3)},
      {"threads4-range64-block16-read64", InRanges(4, 64, 16, 64)},
      {"threads8-range5-block5000-read5000", InRanges(8, 5, 5000, 5000)},
      {"threads8-range100-default", InRanges(8, 100, BlockSize, SearchOptions{}.readSize)},
  };
}

const char* NaiveFind(std::string_view needle, const char* begin, const char* end) {
  // Comparing the distance left, not a pointer moved back from end, stays valid when the needle is
  // longer than the range. An empty needle matches at begin.
  for (const char* p = begin; end - p >= static_cast<std::ptrdiff_t>(needle.size()); ++p) {
    if (std::memcmp(p, needle.data(), needle.size()) == 0) return p;
  }
  return nullptr;
}

// The position is one-based, leaving 0 for absent: 'B' in "ABCB" gives 4. Counting down from the
// size and reading at pos - 1 keeps the unsigned index from wrapping.
std::size_t LastBytePos(char value, std::string_view text) {
  for (std::size_t pos = text.size(); pos > 0; --pos) {
    if (text[pos - 1] == value) return pos;
  }
  return 0;
}

std::size_t FarSampleBytes(std::size_t size) {
  std::size_t bytes = 0;
  // A piece that would run over the end of the file counts only for the bytes up to it.
  for (const std::uint64_t offset : FarPieceOffsets(size))
    bytes += std::min<std::size_t>(ShiftFarPieceSize, size - offset);
  return bytes;
}

// Counts the names under /proc/self/fd, leaving out "." and "..". With descriptors 0, 1 and 2 open
// the listing shows four, its own included, and the result is 3; if the directory can't be opened,
// the result is -1.
int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
    ::closedir(dir);
  }
  return count - 1;  // the listing's own descriptor
}

}  // namespace velmorin::testing

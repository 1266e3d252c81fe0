#pragma once
// Shared test fixtures: directory files made on the fly, and the obvious oracle.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/text/codec.h"
#include "directory/search.h"

namespace velmorin::testing {

/// A temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// path()/name
  std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

/// The stored form of display texts, each followed by a separator.
std::string StoredFile(const std::vector<std::string>& entries, unsigned char shift = CodecShift);
/// The stored form with shift k written out plainly, each entry reversed and each byte lowered
/// by k: an oracle beside StoredFile, which goes through the codec.
std::string StoredWith(const std::vector<std::string>& entries, unsigned char k = CodecShift);
/// The first count entries of the demo directory.
std::vector<std::string> Demo(std::size_t count);
/// Writes bytes to path, replacing it.
void WriteFile(const std::string& path, std::string_view bytes);
/// The whole content of path.
std::string ReadFile(const std::string& path);

/// The obvious answer: decode every finished record and test each word by plain search.
std::vector<std::string> OracleSearch(std::string_view query, std::string_view fileBytes,
                                      unsigned char shift = CodecShift);

/// Runs SearchDirectory and collects what the sink received.
std::vector<std::string> Collect(std::string_view query, const std::string& fileName,
                                 const SearchOptions& options = {});
/// The same into lines, which keep what was delivered when the search raises (rethrown).
void CollectInto(std::string_view query, const std::string& fileName, std::vector<std::string>& lines,
                 const SearchOptions& options = {});
/// Lines a search over source delivers before it returns or raises; the error is rethrown.
void SearchInto(std::string_view query, ByteSource& source, std::vector<std::string>& lines,
                const SearchOptions& options = {});
/// The same with the tests' failure seams.
void SearchInto(std::string_view query, ByteSource& source, std::vector<std::string>& lines,
                const SearchOptions& options, const SearchHooks& hooks);

/// What a sink heard that takes the text of the first `taking` records and only counts the
/// rest: it answers Count to the last one it takes, or with 0 to its first Progress, before any.
struct Tally {
  std::vector<std::string> lines;  // the records it took
  std::uint64_t counted = 0;       // the records Counted told it of
  std::uint64_t found = 0;         // the summary's
  bool wrongCall = false;          // a record after its Count, Counted with 0 or after Finished
};
Tally CountAfter(std::size_t taking, std::string_view query, const std::string& fileName,
                 const SearchOptions& options = {});
/// The same over source, with the tests' failure seams; what it heard before an error is kept
/// in tally, and the error rethrown.
void CountInto(Tally& tally, std::size_t taking, std::string_view query, ByteSource& source,
               const SearchOptions& options = {}, const SearchHooks& hooks = {});

/// Whether this build runs under the address sanitizer, which reserves and holds memory of its own.
#if defined(__SANITIZE_ADDRESS__)  // GCC's word for it
inline constexpr bool AddressSanitized = true;
#elif defined(__has_feature)  // clang's
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif
#else
inline constexpr bool AddressSanitized = false;
#endif

/// Windows-1251 bytes of UTF-8 text, which must be representable.
std::string Cp(std::string_view utf8);

/// The error text of a record longer than the bound, at a file offset.
std::string OverlongMessage(std::size_t offset, std::size_t bound = MaxRecordSize);
/// Start of the first record longer than maxRecordSize, an unterminated tail included: the search ends there.
std::optional<std::size_t> OverlongStart(std::string_view bytes, std::size_t maxRecordSize);
/// What a stream written by a tool holds, from its start; closes it.
std::string ReadStream(std::FILE* stream);

/// A console tool's exit status and what it wrote to its two streams.
struct ToolRun {
  int status;
  std::string out, err;
};
/// Runs run(out, err) on two fresh temporary streams and reads both back.
ToolRun RunTool(const std::function<int(std::FILE* out, std::FILE* err)>& run);
/// The names of the entries of a folder, sorted.
std::vector<std::string> FilesIn(const std::string& dir);

/// Block and read sizes every search case runs through, each with a label: the sequential
/// scan's, then the same through ranges on 1 to 8 threads (ParallelVariants).
struct Sizes {
  const char* label;
  SearchOptions options;
};
std::vector<Sizes> SizeVariants();
/// The one of SizeVariants with this label; a label that names none throws.
Sizes SizeVariant(std::string_view label);
/// Tiny ranges, blocks and reads on 1 to 8 threads, for any file size.
std::vector<Sizes> ParallelVariants();
/// The program's options, but scanned in sequence whatever the file's size.
SearchOptions InSequence();
/// Options for a search through ranges of any file, with the sizes given.
SearchOptions InRanges(unsigned threads, std::uint64_t rangeSize, std::size_t blockSize, std::size_t readSize,
                       std::size_t maxRecordSize = MaxRecordSize);

/// The obvious reference for Finder::Find: try every position.
const char* NaiveFind(std::string_view needle, const char* begin, const char* end);
/// Position (from 1) of the last byte equal to value in text, sought backwards from the end;
/// 0 when there is none: the obvious reference for the separator kernels.
std::size_t LastBytePos(char value, std::string_view text);

/// Bytes a search reads of a file of size bytes, besides its scan, to tell the shift: the
/// pieces spread past the head (a source that reads at offsets, the shift not given).
std::size_t FarSampleBytes(std::size_t size);

/// Number of file descriptors open in this process.
int OpenDescriptorCount();

}  // namespace velmorin::testing

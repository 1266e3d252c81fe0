#include "tools/check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "directory/io/byte_source.h"
#include "directory/base/error.h"
#include "directory/search.h"
#include "directory/text/shift.h"
#include "directory/text/escape.h"
#include "tools/hex.h"

namespace velmorin {
namespace {

// Bytes a read takes: one more than a record may hold, so the first read of a directory file
// always holds a separator, even where its first record is as long as the bound.
constexpr std::size_t ReadSize = MaxRecordSize + 1;

// Records with a control or 0x98 whose numbers are printed; the count covers the rest.
constexpr std::size_t ShownOddRecords = 5;

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", share * 100);
  return text;
}

std::string ShiftHex(unsigned char shift) { return "0x" + Hex(shift, 2); }

// A runner-up within this share of text of the winner is close, and the line says so.
constexpr double CloseShare = 0.02;

// Candidates shown where the shift cannot be told; the count covers the rest.
constexpr std::size_t ShownCandidates = 8;

// "0x05, 0x0C and 0x13": the candidates that read alike.
std::string Alike(const ShiftGuess& guess) {
  std::string text;
  const std::size_t shown = std::min(guess.alikeCount, ShownCandidates);
  for (std::size_t i = 0; i < shown; ++i) {
    text += (i == 0 ? "" : i + 1 == shown && shown == guess.alikeCount ? " and " : ", ") + ShiftHex(guess.alike[i]);
  }
  if (shown < guess.alikeCount) text += " and " + std::to_string(guess.alikeCount - shown) + " more";
  return text;
}

// The shift to read the file with, and the line that says how sure it is.
unsigned char ChooseShift(const std::string& path, const ShiftSample& counts, std::optional<unsigned char> forced,
                          std::string& line) {
  const ByteHistogram& histogram = counts.bytes();
  const ShiftGuess guess = DetectShift(counts);
  const auto share = [](unsigned char shift, double value) { return ShiftHex(shift) + ": " + Percent(value); };
  const std::string best = share(guess.best, guess.bestShare);
  const std::string next = "next best " + share(guess.runnerUp, guess.runnerUpShare);
  if (forced) {
    const double forcedShare = TextShare(histogram, *forced);
    if (guess.detected && guess.shift != *forced) {
      throw DirectoryError::NotDirectoryFile("written with shift " + ShiftHex(guess.shift) + " (" +
                                                 Percent(guess.bestShare) + " text), not " + ShiftHex(*forced) + " (" +
                                                 Percent(forcedShare) + ")",
                                             path);
    }
    if (forcedShare < MinTextShare) {
      throw DirectoryError::NotDirectoryFile(
          "shift " + ShiftHex(*forced) + " decodes only " + Percent(forcedShare) + " of it to text", path);
    }
    line = "shift: " + ShiftHex(*forced) + ", forced (" + Percent(forcedShare) + " text)";
    return *forced;
  }
  if (guess.detected) {
    // The runner-up is named always; when it reads almost as much text, that is said too.
    const bool close = guess.runnerUpShare + CloseShare >= guess.bestShare;
    line = "shift: " + ShiftHex(guess.shift) + ", found (" + Percent(guess.bestShare) + " text; " + next +
           (close ? ", close" : "") + ")";
    return guess.shift;
  }
  if (guess.sampleBytes == 0) {
    // Records with no byte in them: the search reads them with the default and finds nothing.
    line = "shift: " + ShiftHex(CodecShift) + ", the default: cannot be told (the records hold no byte)";
    return CodecShift;
  }
  if (guess.alikeCount == 0 && !guess.thin) {
    throw DirectoryError::NotDirectoryFile("no shift decodes it to text (best " + best + ")", path);
  }
  // The search reads it with the default and says it cannot tell: so does the report.
  const std::string alike = guess.alikeCount > 0 ? Alike(guess) + " read alike" : "";
  const std::string why = guess.thin ? "too little to tell by: " + std::to_string(guess.sampleBytes) + " bytes" +
                                           (alike.empty() ? "" : "; " + alike)
                                     : alike + (guess.defaultAlike ? "" : ", not " + ShiftHex(CodecShift));
  line = "shift: " + ShiftHex(CodecShift) + ", the default: cannot be told (" + why + "); give " +
         (guess.defaultAlike ? "another" : "the right one") + " with --shift";
  return CodecShift;
}

// Counts over the records, fed one read at a time.
class RecordCounter {
 public:
  RecordCounter(const std::string& path, unsigned char shift) : path_(path) {
    for (int b = 1; b < 256; ++b) {
      const auto shown = static_cast<unsigned char>(b + shift);
      odd_[b] = shown < 0x20 || shown == 0x7F || shown == 0x98;
    }
  }

  void Feed(std::string_view bytes) {
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b == 0) {
        EndRecord();
      } else if (++length_ > MaxRecordSize) {
        throw DirectoryError::NotDirectoryFile(
            "record " + std::to_string(records_ + 1) + " is longer than " + std::to_string(MaxRecordSize) + " bytes",
            path_);
      } else {
        oddInRecord_ |= odd_[b];
      }
    }
  }

  void Print(std::FILE* out, const std::string& shiftLine) const {
    std::fprintf(out, "records: %zu\n", records_);
    std::fprintf(out, "%s\n", shiftLine.c_str());
    std::fprintf(out, "longest record: %zu bytes, record %zu\n", longest_, longestNumber_);
    std::fprintf(out, "empty records: %zu\n", empty_);
    if (length_ == 0) {
      std::fprintf(out, "bytes after the last separator: 0\n");
    } else {
      std::fprintf(out, "bytes after the last separator: %zu (in no record: the file may be cut short)\n", length_);
    }
    std::fprintf(out, "records holding a control character or 0x98: %zu", oddRecords_);
    for (std::size_t i = 0; i < oddNumbers_.size(); ++i) {
      std::fprintf(out, "%s%zu", i == 0 ? " (records " : ", ", oddNumbers_[i]);
    }
    std::fputs(oddNumbers_.empty() ? "\n" : oddRecords_ > oddNumbers_.size() ? ", ...)\n" : ")\n", out);
  }

 private:
  void EndRecord() {
    ++records_;
    if (length_ == 0) ++empty_;
    if (length_ > longest_) longest_ = length_, longestNumber_ = records_;
    if (oddInRecord_) {
      ++oddRecords_;
      if (oddNumbers_.size() < ShownOddRecords) oddNumbers_.push_back(records_);
    }
    length_ = 0;
    oddInRecord_ = false;
  }

  const std::string& path_;
  std::array<bool, 256> odd_{};  // stored bytes that decode to a control or 0x98
  std::size_t records_ = 0, empty_ = 0, longest_ = 0, longestNumber_ = 0, length_ = 0, oddRecords_ = 0;
  bool oddInRecord_ = false;
  std::vector<std::size_t> oddNumbers_;
};

}  // namespace

int CheckDirectoryFile(const std::string& path, std::FILE* out, std::FILE* err,
                       std::optional<unsigned char> forcedShift) {
  try {
    FileSource source(path);
    const auto buffer = std::make_unique_for_overwrite<char[]>(ReadSize);
    const std::string_view first(buffer.get(), source.Read(buffer.get(), ReadSize));
    // The packer refuses to write a file without records, so none comes from it.
    if (first.empty()) throw DirectoryError::NotDirectoryFile("the file is empty", path);
    if (first.find('\0') == std::string_view::npos) {
      throw DirectoryError::NotDirectoryFile("no separator (0x00) in the first MiB", path);
    }
    std::string shiftLine;
    // The search's own sample, so the two agree.
    RecordCounter counter(
        path, ChooseShift(path, ShiftSampleOf(first.substr(0, ShiftHeadSize), source), forcedShift, shiftLine));
    counter.Feed(first);
    while (!source.AtEnd()) counter.Feed({buffer.get(), source.Read(buffer.get(), ReadSize)});
    counter.Print(out, shiftLine);
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    std::fputs("velmorin-pack: cannot write the output\n", err);
    return 2;
  } catch (const DirectoryError& e) {
    std::fputs(("velmorin-pack: " + Escaped(e.path() + ": " + e.what()) + "\n").c_str(), err);
  }
  return 2;
}

}  // namespace velmorin

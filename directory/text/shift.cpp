#include "directory/text/shift.h"

#include <algorithm>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// Punctuation of directory entries: house numbers, phone numbers, initials, abbreviations.
// The marks one to six bytes above the blank ('!', '"', '#' ...) and below the digits' end
// (':', ';') stay out: a shift off by that much would turn blanks and digits into them.
constexpr std::string_view Punctuation = "'(),-./\xB9";  // 0xB9 is the numero sign

struct TextTable {
  std::array<bool, 256> text{};
  TextTable() {
    for (int b = 0; b < 256; ++b) {
      const auto capital = UpperByte(static_cast<unsigned char>(b));
      if (capital != b) text[capital] = true;  // every capital the code page has
    }
    for (int b = '0'; b <= '9'; ++b) text[b] = true;
    text[' '] = true;
    for (char c : Punctuation) text[static_cast<unsigned char>(c)] = true;
  }
};

std::uint64_t NonSeparatorBytes(const ByteHistogram& histogram) {
  std::uint64_t total = 0;
  for (int b = 1; b < 256; ++b) total += histogram[b];
  return total;
}

int DistinctBytes(const ByteHistogram& histogram) {
  int distinct = 0;
  for (int b = 1; b < 256; ++b) distinct += histogram[b] != 0;
  return distinct;
}

std::uint64_t TextBytes(const ByteHistogram& histogram, unsigned char shift) {
  std::uint64_t count = 0;
  for (int b = 1; b < 256; ++b) {
    if (IsTextByte(static_cast<unsigned char>(b + shift))) count += histogram[b];
  }
  return count;
}

}  // namespace

bool IsTextByte(unsigned char byte) {
  static const TextTable table;
  return table.text[byte];
}

void CountBytes(std::string_view bytes, ByteHistogram& histogram) {
  // Four tables in turn: a run of one byte value then waits on no count just written.
  std::array<std::array<std::uint32_t, 256>, 4> part{};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  while (n > 0) {
    // Up to 2^30 bytes a round, so no 32-bit count overflows.
    const std::size_t round = std::min<std::size_t>(n, std::size_t{1} << 30);
    std::size_t i = 0;
    for (; i + 4 <= round; i += 4) {
      ++part[0][p[i]];
      ++part[1][p[i + 1]];
      ++part[2][p[i + 2]];
      ++part[3][p[i + 3]];
    }
    for (; i < round; ++i) ++part[0][p[i]];
    for (int b = 0; b < 256; ++b) {
      histogram[b] += std::uint64_t{part[0][b]} + part[1][b] + part[2][b] + part[3][b];
      part[0][b] = part[1][b] = part[2][b] = part[3][b] = 0;
    }
    p += round;
    n -= round;
  }
}

double TextShare(const ByteHistogram& histogram, unsigned char shift) {
  const std::uint64_t total = NonSeparatorBytes(histogram);
  return total == 0 ? 0.0 : static_cast<double>(TextBytes(histogram, shift)) / static_cast<double>(total);
}

ShiftGuess DetectShift(const ByteHistogram& histogram) {
  ShiftGuess guess{CodecShift, false, CodecShift, 0.0, CodecShift, 0.0, NonSeparatorBytes(histogram)};
  if (guess.sampleBytes == 0) return guess;
  std::array<std::uint64_t, ShiftCandidates.size()> counts{};
  std::size_t best = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = TextBytes(histogram, ShiftCandidates[i]);
    if (counts[i] > counts[best]) best = i;
  }
  std::size_t second = best == 0 ? 1 : 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i != best && counts[i] > counts[second]) second = i;
  }
  guess.best = ShiftCandidates[best];
  guess.runnerUp = ShiftCandidates[second];
  const auto total = static_cast<double>(guess.sampleBytes);
  guess.bestShare = static_cast<double>(counts[best]) / total;
  guess.runnerUpShare = static_cast<double>(counts[second]) / total;
  guess.detected = guess.sampleBytes >= MinShiftSample && DistinctBytes(histogram) >= MinDistinctBytes &&
                   guess.bestShare >= MinTextShare && guess.bestShare - guess.runnerUpShare >= ShiftMargin;
  if (guess.detected) guess.shift = guess.best;
  return guess;
}

ShiftGuess DetectShift(std::string_view sample) {
  ByteHistogram histogram{};
  CountBytes(sample, histogram);
  return DetectShift(histogram);
}

}  // namespace velmorin

/*
 * Guesses how far a file's bytes were lowered: it raises a byte histogram by each candidate shift
 * and takes the one that turns the most bytes into characters found in directory entries. Only
 * counts matter, so the reversed order of stored records plays no part. Zero bytes, which end
 * records, are left out of the counts. The winner replaces CodecShift only when the sample is
 * large and varied enough and its lead over the second candidate is wide enough.
 */
#include "directory/shift.h"

#include "directory/codec.h"
#include "directory/codepage.h"

namespace velmorin {
namespace {

// Punctuation of directory entries: house numbers, phone numbers, initials, abbreviations.
// The marks one to six bytes above the blank ('!', '"', '#' ...) and below the digits' end
// (':', ';') stay out: a shift off by that much would turn blanks and digits into them.
constexpr std::string_view Punctuation = "'(),-./\xB9";  // 0xB9 is the numero sign

// Small letters stay out because stored text is upper-cased, so a shift that yields them gains
// nothing.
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
    // The cast wraps the sum at 256, as decoding does: with shift 5, stored 0x1B counts as the
    // blank 0x20, while 0xFE becomes 0x03 and does not count.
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
  for (char c : bytes) ++histogram[static_cast<unsigned char>(c)];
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
  // Starts on an index other than best, so the winner is never compared with itself.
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
  // Otherwise shift stays CodecShift, while best and runnerUp still tell what was measured.
  if (guess.detected) guess.shift = guess.best;
  return guess;
}

ShiftGuess DetectShift(std::string_view sample) {
  ByteHistogram histogram{};
  CountBytes(sample, histogram);
  return DetectShift(histogram);
}

}  // namespace velmorin

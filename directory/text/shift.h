#pragma once
// Which shift a directory file was written with, told from the byte counts of its first read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmorin {

/// The shifts a file may be written with: the control characters 0x01..0x1F and 0x7F.
inline constexpr std::array<unsigned char, 32> ShiftCandidates = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};
/// Bytes from the file's start (of the search's first read) that the shift is told from: over
/// a thousand entries, far more than the margin needs, for a few hundred thousand instructions.
inline constexpr std::size_t ShiftSampleSize = 64 << 10;
// Measured by bench/shift_margin.cpp over files written with every candidate (demo entries,
// random entry lists, one-word lists) and over inputs that cannot be told. A wrong candidate
// never led the right one: at best it tied, so ties are what the margin keeps out.
// - Under 64 bytes (one short entry) a single blank or quote decides; random bytes of 16
//   reached a share of 0.81. From 64 bytes on they stay under 0.63, real entries above 0.95.
// - Fewer than 8 different bytes (one byte repeated) lead by anything up to 1.0.
// - The right shift leads by 0.15 and more on demo files of any size and by 0.059 and more on
//   random lists with blanks and digits; one-word lists lead only by a letter's frequency
//   (about 0.03) and are left to a forced shift. 0.05 is a third of the demo lead and keeps
//   one-word lists clearly out instead of at the edge.

/// A sample with fewer non-separator bytes, or fewer different ones, cannot tell the shift.
inline constexpr std::uint64_t MinShiftSample = 64;
inline constexpr int MinDistinctBytes = 8;
/// Below this share of text bytes no shift decodes the sample to entries.
inline constexpr double MinTextShare = 0.8;
/// The winner's share must lead the runner-up's by this much for the shift to count as found.
inline constexpr double ShiftMargin = 0.05;

/// How often each byte value occurs in a sample.
using ByteHistogram = std::array<std::uint64_t, 256>;

/// What the sample says about the shift, and how sure that is.
struct ShiftGuess {
  unsigned char shift;           ///< the shift to read the file with
  bool detected;                 ///< false: the sample could not tell, shift is CodecShift
  unsigned char best;            ///< the candidate that decodes most of the sample to text
  double bestShare;              ///< its share of the sample's non-separator bytes, 0..1
  unsigned char runnerUp;        ///< the next best candidate
  double runnerUpShare;          ///< its share
  std::uint64_t sampleBytes;     ///< non-separator bytes the shares are taken of
};

/// True for a byte entries are made of: capital letters, digits, the blank, common punctuation.
bool IsTextByte(unsigned char byte);
/// Adds the bytes to the histogram.
void CountBytes(std::string_view bytes, ByteHistogram& histogram);
/// Share of the histogram's non-separator bytes that decode to text with shift.
double TextShare(const ByteHistogram& histogram, unsigned char shift);
/// The file's shift from the histogram of its sample; CodecShift when it cannot be told.
ShiftGuess DetectShift(const ByteHistogram& histogram);
/// The same from the sample's bytes.
ShiftGuess DetectShift(std::string_view sample);

}  // namespace velmorin

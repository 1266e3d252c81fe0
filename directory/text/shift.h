#pragma once
// Which shift a directory file was written with, told from a sample of its bytes: each
// candidate's reading is scored by how well it fits directory text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmorin {

/// The shifts a file may be written with: the control characters 0x01..0x1F and 0x7F.
inline constexpr std::array<unsigned char, 32> ShiftCandidates = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};
// What the shift is told from, within a budget (under a millisecond on the demo, at most 2 % of
// a search of a large file; bench/shift_cost.cpp measures it): the file's head, its first
// megabyte, counted whole when it is short, else in pieces spread evenly through it; and in
// a file that can be read at offsets, a few pieces spread through the rest, so a head of
// numbers alone does not decide for a file of entries.

/// Bytes from the file's start the sample takes pieces of.
inline constexpr std::size_t ShiftHeadSize = 1 << 20;
/// A head up to this long is counted whole.
inline constexpr std::size_t ShiftHeadWhole = 256 << 10;
/// A longer head: this many pieces of ShiftPieceSize bytes, the first at the start and the last
/// at its end, spread evenly.
inline constexpr std::size_t ShiftHeadPieces = 16;
inline constexpr std::size_t ShiftPieceSize = 16 << 10;
/// Past the head: this many pieces of ShiftFarPieceSize bytes, spread evenly through the rest.
inline constexpr std::size_t ShiftFarPieces = 4;
inline constexpr std::size_t ShiftFarPieceSize = 32 << 10;

// How a reading is scored. Every byte adds how common its character is in directory entries
// (the letter frequencies of Cyrillic text, digits and the blank as common as an average
// letter, punctuation less, controls and lower case hardly ever), and every pair of
// neighbours adds how usual the step is: letters and digits in groups, one blank between
// words, punctuation beside them but seldom two in a row, and no blank at either end of a
// record (the packer trims them). The scores are log-likelihoods, in nats, of the sample.
// Measured by bench/shift_margin.cpp over the grid of kinds of content, sizes and shifts: a
// wrong reading that scores within ShiftTie of the best is a file that cannot be told.

/// A sample with fewer non-separator bytes (two short records) is too short to tell the shift by.
inline constexpr std::uint64_t MinShiftSample = 32;
/// A sample with fewer different non-separator bytes (one word over and over) holds too little
/// to tell the shift by, however long it is.
inline constexpr int MinDistinctBytes = 8;
/// Nor is one in which a single byte value makes up more than this share (a record of one
/// letter over and over): in entries even the blank stays far below it.
inline constexpr double MaxOneByteShare = 0.4;
/// Below this share of text bytes no shift decodes the sample to entries.
inline constexpr double MinTextShare = 0.8;
/// A reading scoring less than this a byte, on average, is not directory text.
inline constexpr double MinPlausibleScore = -9.0;
/// Readings within this many nats of the best, and this many more for each byte of the
/// sample, read about equally well.
inline constexpr double ShiftTie = 12.0;
inline constexpr double ShiftTiePerByte = 0.05;
/// CodecShift, the shift most files are written with, starts this many nats ahead when its
/// reading is plausible.
inline constexpr double CodecShiftHeadStart = 4.0;
// Another shift beats a plausible CodecShift only when it decodes at least as much of the
// sample to text, is one of the rivals (TextShareTolerance), and its reading leads CodecShift's
// (head start included) by the tie and by the script's bias (below) of the bytes it reads
// as Cyrillic letters where CodecShift reads Latin ones; a smaller lead leaves the file untold,
// read with CodecShift and said. Why that margin: the tie is what wrong readings came within
// of right ones over the grid of bench/shift_margin.cpp, so a lead below it is no evidence;
// the bias is what the model gives Cyrillic letters over Latin ones for nothing, so a lead no
// larger is the model's taste, not the file's (a list of Latin names read as Cyrillic under
// 0x7F led by thousands of nats). With it, over the grid's 8,064 files (Latin kinds, heads
// of long records and a damaged run among them), no file of CodecShift is read with another
// shift and no file is read wrongly without a word.

/// A reading that decodes more than this share of the sample less to text than the one that
/// decodes most is no rival: it loses on the bytes themselves, which the model's guesses about
/// letters cannot outweigh. The share leaves room for signs of a right reading that are no text
/// ("&", "!", a small letter), which a wrong reading may turn into text: one in every other
/// entry is 3 % of a list of short entries (the grid's odd-sign kind, read wrongly in silence
/// at 2 % and never at 5 %); a wrong reading loses far more, a blank, a digit or a common letter
/// of most entries turning into a control or a small letter (0x7F reads 0x05's Latin list
/// SHAYXONTOHUR QO'QON, TURSUNOV, ИВАНОВ with 15 % less text).
inline constexpr double TextShareTolerance = 0.05;
// The script's bias: a byte that reads as a Cyrillic letter with one shift and as a Latin one
// with another favours the Cyrillic reading (the model's letter frequencies are Cyrillic, and
// it counts Latin among the rare characters). What the best reading owes to that, over its
// own reading with those bytes as Latin letters (their scores, and the steps beside a
// neighbour both readings read alike), is added to the lead it needs over that rival, so a
// list of Latin words stays with the reading whose lead is not the model's taste alone.

/// How often each byte value occurs in a sample.
using ByteHistogram = std::array<std::uint64_t, 256>;

/// The counts the shift is told from: the sample's bytes and its pairs of neighbours, the
/// first byte paired with a separator before it (a sample starts where a record starts).
class ShiftSample {
 public:
  ShiftSample();
  /// Adds the next piece of the sample.
  void Add(std::string_view bytes);
  const ByteHistogram& bytes() const;
  /// Pairs[previous << 8 | next], in stored order.
  const std::uint32_t* pairs() const noexcept { return pairs_.get(); }
  /// Whether any pair begins with previous: the other rows of pairs() are all zero.
  bool Row(unsigned char previous) const;

 private:
  struct Free {
    void operator()(std::uint32_t* p) const noexcept;
  };
  // Counts the bytes and finds the rows in use, once after the last Add.
  void Tally() const;

  mutable ByteHistogram bytes_{};  // from the pairs, when asked
  mutable std::array<bool, 256> rows_{};
  mutable bool counted_ = true;
  // Zeroed by the system, so only the rows of the bytes a sample holds are ever touched.
  std::unique_ptr<std::uint32_t[], Free> pairs_;
  unsigned char last_ = 0;
};

/// What the sample says about the shift, and how sure that is.
struct ShiftGuess {
  unsigned char shift;        ///< the shift to read the file with
  bool detected;              ///< false: the sample could not tell, shift is CodecShift
  unsigned char best;         ///< the rival (a reading of the most text) whose reading scores best
  double bestShare;           ///< its share of the sample's non-separator bytes that are text, 0..1
  unsigned char runnerUp;     ///< the next best rival, or when there is none, the candidate with the most text
  double runnerUpShare;       ///< its share
  std::uint64_t sampleBytes;  ///< non-separator bytes the shares are taken of
  /// The candidates that read about as well as the best (the best first), when it is not told.
  std::array<unsigned char, ShiftCandidates.size()> alike;
  std::size_t alikeCount;
  /// Each candidate's score, in the order of ShiftCandidates, CodecShift's head start included.
  /// When the shift is told, a candidate that fell behind the best two holds the score it had
  /// when it was left unfinished: less than the runner-up's, and no less than its own in full.
  /// A candidate that is no rival (it decodes less text) holds what it had when it was left:
  /// the score of its bytes, or more of its pairs, and no less than its full score.
  std::array<double, ShiftCandidates.size()> scores;
  /// The sample is too thin to tell by: too few bytes, too few different ones, or one byte
  /// over and over (ShiftSampleThin). Never with detected.
  bool thin = false;
  /// When not detected: whether CodecShift, which the file is read with, is one of alike.
  bool defaultAlike = false;
};

/// True for a byte entries are made of: capital letters, digits, the blank, common punctuation.
bool IsTextByte(unsigned char byte);
/// Whether a sample holds too little to tell the shift by (MinShiftSample, MinDistinctBytes,
/// MaxOneByteShare).
bool ShiftSampleThin(const ByteHistogram& histogram);
/// Share of the histogram's non-separator bytes that decode to text with shift.
double TextShare(const ByteHistogram& histogram, unsigned char shift);
/// Adds a file's head (its first bytes, up to ShiftHeadSize of them) to the sample: whole up to
/// ShiftHeadWhole bytes, else ShiftHeadPieces pieces spread through it.
void AddHead(ShiftSample& sample, std::string_view head);
/// The same for a head of size bytes (no more than ShiftHeadSize) that is not held whole: each
/// piece of it is asked of piece(offset, length), which may give fewer bytes, and is counted
/// before the next is asked.
void AddHead(ShiftSample& sample, std::size_t size,
             const std::function<std::string_view(std::size_t offset, std::size_t length)>& piece);
/// Adds the whole records of bytes read inside a file: from after their first separator
/// through their last, so each piece starts where a record starts. A piece that holds no
/// whole record (it lies inside a long one) is text of the file all the same: it is added
/// whole, closed by a separator, so that a file of long records still has a sample.
void AddPiece(ShiftSample& sample, std::string_view piece);
/// Where the pieces past the head start in a file of size bytes (none in a file of no more
/// than a head and a piece).
std::vector<std::uint64_t> FarPieceOffsets(std::uint64_t size);
/// The sample of a head alone: what a pipe, or a file of no more than its head, is told from.
ShiftSample HeadSample(std::string_view head);

/// The file's shift from the sample; CodecShift when it cannot be told.
ShiftGuess DetectShift(const ShiftSample& sample);
/// The same from the sample's bytes.
ShiftGuess DetectShift(std::string_view sample);

}  // namespace velmorin

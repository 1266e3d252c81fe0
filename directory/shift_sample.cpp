/*
 * Gathers the bytes a file's shift is guessed from and turns them into a shift or a start verdict.
 * ShiftSampleOf begins with the head and has AddPastHead add far pieces through ReadPiece;
 * TellShift and CheckStartOf hand such a sample to DetectShift.
 */
#include "directory/shift_sample.h"

#include <algorithm>

#include "directory/base/error.h"
#include "directory/text/codec.h"

namespace velmorin {

std::string_view ReadPiece(PositionalSource& file, std::string& buffer, std::uint64_t offset, std::size_t length) {
  buffer.resize(length);
  try {
    // The view points into buffer, so it holds only until the next call that reuses the same
    // buffer.
    return std::string_view(buffer.data(), file.ReadAt(buffer.data(), length, offset));
  } catch (const DirectoryError&) {
    return {};
  }
}

std::optional<std::string> ReadHead(PositionalSource& file, std::size_t size) {
  std::string bytes(size, '\0');
  try {
    bytes.resize(file.ReadAt(bytes.data(), size, 0));
  } catch (const DirectoryError&) {
    return std::nullopt;
  }
  return bytes;
}

bool AddPastHead(ShiftSample& sample, ByteSource& source, const SampleGoOn& goOn) {
  PositionalSource* const file = source.Positional();
  // Without reads at offsets the head alone is the sample, which counts as finished, not stopped.
  if (file == nullptr) return true;
  std::string piece;
  const std::uint64_t size = file->SizeHint();
  for (const std::uint64_t offset : FarPieceOffsets(size)) {
    if (!goOn()) return false;
    AddPiece(sample, ReadPiece(*file, piece, offset, ShiftFarPieceSize));
  }
  return true;
}

std::optional<ShiftSample> ShiftSampleOf(std::string_view head, ByteSource& source, const SampleGoOn& goOn) {
  ShiftSample sample = HeadSample(head);
  // A stop drops the whole sample, including pieces already added.
  if (!AddPastHead(sample, source, goOn)) return std::nullopt;
  return sample;
}

ShiftSample ShiftSampleOf(std::string_view head, ByteSource& source) {
  // Dereferencing is sound because only a false answer gives nullopt.
  return *ShiftSampleOf(head, source, [] { return true; });
}

unsigned char TellShift(const ShiftSample& sample, ResultSink& sink) {
  const ShiftGuess guess = DetectShift(sample);
  if (!guess.detected && guess.sampleBytes > 0) sink.ShiftUntold(guess.shift);
  return guess.shift;
}

StartVerdict CheckStartOf(std::string_view first, ByteSource& source, std::size_t maxRecordSize) {
  const StartVerdict verdict = CheckStart(first, maxRecordSize);
  // These verdicts need no shift, so they return before any far piece is read.
  if (verdict == StartVerdict::Empty || verdict == StartVerdict::NoSeparator) return verdict;
  return VerdictOf(DetectShift(ShiftSampleOf(first.substr(0, ShiftHeadSize), source)));
}

}  // namespace velmorin

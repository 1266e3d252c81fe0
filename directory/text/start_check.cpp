#include "directory/text/start_check.h"

#include <algorithm>

#include "directory/text/codec.h"
#include "directory/text/shift.h"

namespace velmorin {

StartVerdict CheckStart(std::string_view first, std::size_t maxRecordSize) {
  if (first.empty()) return StartVerdict::Empty;
  if (first.substr(0, maxRecordSize + 1).find('\0') == std::string_view::npos) return StartVerdict::NoSeparator;
  // The head the search samples first; the pieces it also reads further in are not read here.
  const ShiftGuess guess = DetectShift(HeadSample(first.substr(0, ShiftHeadSize)));
  // No record whole in the head (a first record near the bound): nothing tells against it, and
  // the search reads it with the default as well.
  if (guess.detected || guess.sampleBytes == 0) return StartVerdict::Directory;
  if (guess.alikeCount == 0) return StartVerdict::NotText;
  // Too little to tell, but the default reads it as entries: the search takes the default.
  const auto* end = guess.alike.begin() + guess.alikeCount;
  return std::find(guess.alike.begin(), end, CodecShift) != end ? StartVerdict::Directory : StartVerdict::ShiftUntold;
}

}  // namespace velmorin

#include "directory/text/start_check.h"

#include <algorithm>

#include "directory/text/codec.h"
#include "directory/text/shift.h"

namespace velmorin {

StartVerdict CheckStart(std::string_view first, std::size_t maxRecordSize) {
  if (first.empty()) return StartVerdict::Empty;
  if (first.substr(0, maxRecordSize + 1).find('\0') == std::string_view::npos) return StartVerdict::NoSeparator;
  const ShiftGuess guess = DetectShift(first.substr(0, ShiftSampleSize));
  if (guess.detected) return StartVerdict::Directory;
  if (guess.alikeCount == 0) return StartVerdict::NotText;
  // Too little to tell, but the default reads it as entries: the search takes the default.
  const auto* end = guess.alike.begin() + guess.alikeCount;
  return std::find(guess.alike.begin(), end, CodecShift) != end ? StartVerdict::Directory : StartVerdict::ShiftUntold;
}

}  // namespace velmorin

#include "directory/text/start_check.h"

#include "directory/text/shift.h"

namespace velmorin {

StartVerdict VerdictOf(const ShiftGuess& guess) {
  // No byte but separators: nothing tells against it, and the search says nothing either.
  if (guess.detected || guess.sampleBytes == 0) return StartVerdict::Directory;
  if (guess.alikeCount == 0 && !guess.thin) return StartVerdict::NotText;
  return StartVerdict::ShiftUntold;
}

StartVerdict CheckStart(std::string_view first, std::size_t maxRecordSize) {
  if (first.empty()) return StartVerdict::Empty;
  if (first.substr(0, maxRecordSize + 1).find('\0') == std::string_view::npos) return StartVerdict::NoSeparator;
  // The head the search samples first; the pieces it also reads further in are not read here.
  return VerdictOf(DetectShift(HeadSample(first.substr(0, ShiftHeadSize))));
}

}  // namespace velmorin

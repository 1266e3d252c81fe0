#pragma once
// Whether a file is a directory file, as far as its first read tells, without reading it all.

#include <cstddef>
#include <string_view>

namespace velmorin {

struct ShiftGuess;

/// What a file's first read says of it.
enum class StartVerdict {
  Directory,    ///< reads as entries with its shift told (or its head holds no record whole)
  Empty,        ///< nothing in it
  NoSeparator,  ///< no separator within a record's bound: no records, or an overlong first one
  NotText,      ///< no shift decodes it to entries
  ShiftUntold,  ///< its shift cannot be told: a search reads it with the default and says so
                ///< (ResultSink::ShiftUntold), whether or not the default is among those alike
};

/// first: the file's first maxRecordSize + 1 bytes, or all of it when it is shorter. Tells as
/// a search's first read does: the shift from its head (HeadSample, text/shift.h). A search
/// also samples further into a file it reads at offsets; CheckStartOf (directory/shift_sample.h)
/// takes that too, so its verdict is the search's.
StartVerdict CheckStart(std::string_view first, std::size_t maxRecordSize);

/// The verdict of a shift told from a sample of a file that has records: Directory when it was
/// told or the sample holds no byte but separators, NotText when no shift decodes a sample
/// large enough to tell by to entries, else ShiftUntold, as the search tells its sink.
StartVerdict VerdictOf(const ShiftGuess& guess);

}  // namespace velmorin

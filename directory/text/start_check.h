#pragma once
// Whether a file is a directory file, as far as its first read tells, without reading it all.

#include <cstddef>
#include <string_view>

namespace velmorin {

/// What a file's first read says of it.
enum class StartVerdict {
  Directory,    ///< reads as entries: its shift told, or the default reads it as entries
  Empty,        ///< nothing in it
  NoSeparator,  ///< no separator within a record's bound: no records, or an overlong first one
  NotText,      ///< no shift decodes it to entries
  ShiftUntold,  ///< several shifts read it alike, and the default, which a search takes, is not one
};

/// first: the file's first maxRecordSize + 1 bytes, or all of it when it is shorter. Tells as
/// a search's first read does: the shift from its head (HeadSample, text/shift.h).
StartVerdict CheckStart(std::string_view first, std::size_t maxRecordSize);

}  // namespace velmorin

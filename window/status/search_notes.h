#pragma once
// What the window adds to its status line and caption when the search told something of the
// file besides its entries.

#include <QString>

#include "window/search/result_feed.h"

namespace velmorin {

/// The note that the file's shift could not be told and it is read with used, as the status
/// line says it.
QString ShiftUntoldNote(unsigned char used);

/// The status line with the notes after it, in brackets; unchanged without notes.
QString WithNotes(const QString& status, const SearchNotes& notes);
/// The caption with the short forms of the notes that bear on the entries listed after it, in
/// brackets (that no similar entry was found either is the status line's); unchanged without.
QString CaptionWithNotes(const QString& caption, const SearchNotes& notes);

}  // namespace velmorin

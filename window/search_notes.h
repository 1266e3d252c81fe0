#pragma once
// What the window adds to its status line and caption when the search told something of the
// file besides its entries.

#include <optional>

#include <QString>

#include "window/file_check.h"
#include "window/result_feed.h"

namespace velmorin {

/// The notes worth telling after a search of the file the check judged: a shift the search
/// could not tell is not, when the check found the file well (the default shift, which the
/// search then takes, reads it as entries; the packer's --check passes such a file too). When
/// the check found that it does not, the window says so in its own words.
SearchNotes WorthTelling(SearchNotes notes, const std::optional<FileVerdict>& checked);

/// The status line with the notes after it, in brackets; unchanged without notes.
QString WithNotes(const QString& status, const SearchNotes& notes);
/// The caption with the short forms of the notes that bear on the entries listed after it, in
/// brackets (that no similar entry was found either is the status line's); unchanged without.
QString CaptionWithNotes(const QString& caption, const SearchNotes& notes);

}  // namespace velmorin

#pragma once
// What the status line says of a directory file looked at before a search.

#include <QString>

#include "window/search/file_check.h"

namespace velmorin {

/// The status line's words for a verdict, in the window's language; a ready demo directory is
/// named as one, its entries made up.
QString VerdictStatus(const FileVerdict& verdict, bool demo = false);

}  // namespace velmorin

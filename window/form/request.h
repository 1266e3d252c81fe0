#pragma once
// What the window is asked for from outside it: by its command line or by a second start.

#include <QString>

namespace velmorin {

/// What a command line, or a second start of the program, asks the window for.
struct Request {
  QString file;   ///< a directory file to open, its whole path; empty: the places as they are
  QString query;  ///< a query to search; empty: none
  bool operator==(const Request&) const = default;
};

}  // namespace velmorin

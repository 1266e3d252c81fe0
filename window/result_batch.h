#pragma once
// Found lines handed from the search's side to the window's together: one edit of the list.

#include <cstddef>
#include <vector>

#include <QString>

namespace velmorin {

struct ResultBatch {
  struct Mark {
    std::size_t line;  // within its batch
    std::size_t start;
    std::size_t length;
  };
  QString text;  // one line each, joined by line breaks
  std::size_t lines = 0;
  std::vector<Mark> marks;  // in line order
};

}  // namespace velmorin

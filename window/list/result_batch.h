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

/// What the window's side takes at once: whole batches, and the counts as they were then.
struct HandedBatches {
  std::vector<ResultBatch> batches;
  bool more = false;          // batches are still kept
  std::size_t keptLines = 0;  // ever kept: those in the list and those waiting for it
  bool cut = false;
  bool similar = false;
  std::size_t beyond = 0;  // counted past the bound
};

/// Where the window's side takes batches from: the search's queue.
class BatchSource {
 public:
  /// On the window's thread: at least one batch and up to about maxLines lines.
  virtual HandedBatches Hand(std::size_t maxLines) = 0;

 protected:
  ~BatchSource() = default;
};

}  // namespace velmorin

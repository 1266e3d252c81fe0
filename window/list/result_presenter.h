#pragma once
// The window's side of a search's lines: moves them from the queue into the result list, a
// frame's budget at a time, and counts what the list holds.

#include <cstddef>
#include <cstdint>

#include <QString>

#include "window/list/result_batch.h"

class QPlainTextEdit;

namespace velmorin {

class LineMarks;

/// Lines moved between two looks at the clock while a frame lasts: few enough that a frame ends
/// near its budget, so that two frames in a row (the timer can run them so) still leave the loop
/// within one. Also the first take's worth, that wakes the window.
inline constexpr std::size_t LinesPerTake = 512;

/// Lives on the window's thread: edits the list with the lines the queue kept (a ResultQueue), and keeps their
/// highlights in marks (none: nothing highlighted).
/// Lines go in at the list's end without moving its view: the first entries stay in sight.
class ResultPresenter {
 public:
  ResultPresenter(QPlainTextEdit& list, BatchSource& queue, LineMarks* marks);
  ResultPresenter(const ResultPresenter&) = delete;
  ResultPresenter& operator=(const ResultPresenter&) = delete;

  /// Moves the kept lines into the list, at least one batch and up to about maxLines of them;
  /// true when more are kept.
  bool Take(std::size_t maxLines = SIZE_MAX);
  /// Moves lines into the list for a frame's budget at most; true when more are kept.
  bool TakeForAFrame();
  /// Ends a finished search: the rest of the lines, and the notice when the bound cut it short.
  void Finish();
  /// The same for a stopped search, with the notice when its status said the bound cut it.
  void FinishStopped(bool cut);

  /// Entries in the list: exact ones, or similar ones when Similar().
  std::size_t Lines() const noexcept { return lines_; }
  /// Entries found: those in the list, those kept for it at the last Take, and those counted
  /// past the bound.
  std::size_t Found() const noexcept { return keptAtTake_ + beyond_; }
  /// Entries the list holds once the lines kept at the last Take are in it: after a stop, all
  /// it will show.
  std::size_t Kept() const noexcept { return keptAtTake_; }
  /// True when an entry was left out because of the bound.
  bool Cut() const noexcept { return cut_; }
  /// True when nothing exact was found and the lines are similar entries.
  bool Similar() const noexcept { return similar_; }

 private:
  void Put(const ResultBatch& batch);
  // Adds lines after the list's last one; the block number of the first.
  int Append(const QString& lines);

  QPlainTextEdit& list_;
  BatchSource& queue_;
  LineMarks* const marks_;
  std::size_t lines_ = 0;
  std::size_t beyond_ = 0;
  std::size_t keptAtTake_ = 0;  // kept for the list until the last Take, in it or not
  bool cut_ = false;
  bool similar_ = false;
};

}  // namespace velmorin

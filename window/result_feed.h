#pragma once
// The sink that puts found entries into the result list while the scan runs.

#include <chrono>
#include <cstddef>
#include <string_view>

#include <QElapsedTimer>

#include "directory/search.h"

class QPlainTextEdit;

namespace velmorin {

/// Characters of entries the list shows at most; a search that finds more stops there.
inline constexpr std::size_t ShownCharsBound = 1'000'000;
/// A repaint per line costs far more than the line; one per frame keeps a broad search fast.
inline constexpr std::chrono::milliseconds RepaintInterval{30};

/// Appends each line as it arrives and repaints when a frame's time has passed since the last.
class ResultFeed {
 public:
  explicit ResultFeed(QPlainTextEdit& list, std::size_t bound = ShownCharsBound);

  /// The ResultSink's work: show the line, or answer Stop when it would pass the bound.
  SinkReply Take(std::string_view line);
  /// The sink for SearchDirectory; valid while this object lives.
  ResultSink Sink() { return [this](std::string_view line) { return Take(line); }; }
  /// Ends a finished search: the notice when the bound cut it short, and the last repaint.
  void Finish();
  /// Repaints the list now.
  void Repaint();

  std::size_t Lines() const noexcept { return lines_; }
  /// True when an entry was left out because of the bound.
  bool Cut() const noexcept { return cut_; }

 private:
  QPlainTextEdit& list_;
  const std::size_t bound_;
  std::size_t chars_ = 0;
  std::size_t lines_ = 0;
  bool cut_ = false;
  QElapsedTimer sinceRepaint_;
};

}  // namespace velmorin

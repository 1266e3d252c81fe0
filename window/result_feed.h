#pragma once
// The sink that puts found entries into the result list while the scan runs.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <QString>

#include "directory/search.h"
#include "window/word_spans.h"

class QPlainTextEdit;

namespace velmorin {

/// Characters of entries the list shows at most; a search that finds more stops there.
inline constexpr std::size_t ShownCharsBound = 1'000'000;
/// One frame: lines found within it reach the screen together, at its end.
inline constexpr std::chrono::milliseconds RepaintInterval{30};

class LineMarks;

/// Where the feed keeps the highlighted pieces of its lines, and what it highlights in exact
/// entries and in similar ones once they begin; no marks or an empty function highlight nothing.
struct Highlight {
  LineMarks* marks = nullptr;
  SpanFunction exact;
  SpanFunction similar;
};

/// A code-page entry as the list shows it: control characters (but tab) as their visible
/// pictures, so that each entry is one line and nothing in it acts on the screen.
QString ShownLine(std::string_view codePageLine);

/// Collects found lines and puts them on screen once a frame, so each shows within a frame of
/// being found; a line appended and repainted alone costs far more than the line.
/// Lines go in at the list's end without moving its view: the first entries stay in sight.
class ResultFeed final : public ResultSink {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit ResultFeed(QPlainTextEdit& list, Highlight highlight = {},
                      std::size_t bound = ShownCharsBound, Clock clock = std::chrono::steady_clock::now);
  /// Leaves every line taken in the list, also when the search failed.
  ~ResultFeed() override;
  ResultFeed(const ResultFeed&) = delete;
  ResultFeed& operator=(const ResultFeed&) = delete;

  /// Takes the line, or answers Stop when it would pass the bound.
  SinkReply Record(std::string_view line) override;
  /// The lines after it are similar entries: counted and highlighted as such.
  void BeginSimilar() override;
  /// The search's progress ticks the feed: lines found just before a long stretch without
  /// hits still reach the screen within a frame.
  SinkReply Progress() override {
    Tick();
    return SinkReply::GoOn;
  }
  /// Puts the waiting lines on screen when a frame has passed.
  void Tick();
  /// Ends a finished search: the notice when the bound cut it short, and the last repaint.
  void Finish();
  /// Puts the waiting lines into the list and repaints it now.
  void Repaint();

  /// Entries shown: exact ones, or similar ones when Similar().
  std::size_t Lines() const noexcept { return lines_; }
  /// True when an entry was left out because of the bound.
  bool Cut() const noexcept { return cut_; }
  /// True when nothing exact was found and the lines are similar entries.
  bool Similar() const noexcept { return similar_; }

 private:
  struct Mark {
    std::size_t line;  // among the waiting lines
    std::size_t start;
    std::size_t length;
  };

  void Flush();
  // Adds lines after the list's last one; the block number of the first.
  int Append(const QString& lines);

  QPlainTextEdit& list_;
  const Highlight highlight_;
  const std::size_t bound_;
  const Clock clock_;
  std::chrono::steady_clock::time_point lastRepaint_;
  QString waiting_;            // lines taken but not yet in the list, one per line
  std::size_t waitingLines_ = 0;
  std::vector<Mark> marks_;    // the waiting lines' highlighted pieces, in line order
  std::size_t chars_ = 0;
  std::size_t lines_ = 0;
  bool cut_ = false;
  bool similar_ = false;
};

}  // namespace velmorin

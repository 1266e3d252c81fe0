#pragma once
// One search's lines: the sink that takes found entries on the search's thread (ResultQueue),
// and the presenter that moves them into the result list on the window's (ResultPresenter).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include <QString>

#include "directory/search.h"
#include "window/list/line_marks.h"
#include "window/list/result_batch.h"
#include "window/list/result_presenter.h"

class QFont;
class QPlainTextEdit;

namespace velmorin {

/// Characters of entries the list shows at most; a search that finds more stops there.
inline constexpr std::size_t ShownCharsBound = 1'000'000;

class LineMarks;

/// Where the feed keeps the highlighted pieces of its lines: each record's own spans (for an
/// exact entry its words, for a similar one what they matched as); no marks highlight nothing.
struct Highlight {
  LineMarks* marks = nullptr;
};

/// How control characters (but tab) show: as their pictures (U+2400 on), or where the list's
/// fonts lack those, in caret notation (^[ for ESC, ^? for DEL). Either way each entry is one
/// line and nothing in it acts on the screen.
enum class ControlMarks { Pictures, Carets };

/// The marks the fonts of font can draw, decided once for each font.
ControlMarks MarksFor(const QFont& font);

/// A code-page entry as the list shows it.
QString ShownLine(std::string_view codePageLine, ControlMarks marks = ControlMarks::Pictures);

/// What a search told of the file and of its similar entries, beside the lines.
struct SearchNotes {
  bool shiftUntold = false;  // the file's shift could not be told; it was read with shiftUsed
  unsigned char shiftUsed = 0;
  bool sourceCut = false;   // the file became shorter while it was searched: only what was read
  bool needRewind = false;  // nothing exact, and similar entries not sought: no second read
  bool noSimilar = false;   // nothing exact, and no similar entry either
};

/// Takes found lines on the searching thread and keeps them, converted and with their
/// highlights, until the window's thread takes them for the list: the scan never waits for
/// the screen, and the list takes many lines in one edit.
class ResultQueue final : public ResultSink, public BatchSource {
 public:
  /// controls: how the list's font shows control characters, decided on the window's thread.
  ResultQueue(ControlMarks controls, Highlight highlight = {}, std::size_t bound = ShownCharsBound);
  ResultQueue(const ResultQueue&) = delete;
  ResultQueue& operator=(const ResultQueue&) = delete;

  /// Before the search starts: wake is called (on the searching thread) once, when the lines
  /// kept for the list first reach lines; so the list need not wait for its first frame while
  /// a take's worth of lines is ready.
  void WakeWhenReady(std::function<void()> wake, std::size_t lines) {
    wake_ = std::move(wake);
    wakeLines_ = lines;
  }

  // The searching thread's side.
  /// Keeps the line; past the bound, exact and similar entries alike, only counts it and
  /// answers Count, so the search counts the rest (Counted) without handing them over. Answers
  /// Stop once the feed is stopped.
  SinkReply Record(const FoundRecord& record) override;
  /// The records the search counted past the bound.
  void Counted(std::uint64_t records) override;
  /// The lines after it are similar entries: counted and highlighted as such.
  void BeginSimilar() override;
  /// Kept for Notes: the shift's note as it comes, before the records; the others from the
  /// search's summary, at its end.
  void ShiftUntold(unsigned char used) override;
  void Finished(const SearchSummary& summary) override;
  /// Answers Stop once the feed is stopped, so that a search that finds nothing ends too.
  SinkReply Progress() override { return Stopped() ? SinkReply::Stop : SinkReply::GoOn; }

  /// From any thread: the search ends at its next record or read, and keeps nothing more.
  void Stop() noexcept { stopped_.store(true, std::memory_order_relaxed); }
  bool Stopped() const noexcept { return stopped_.load(std::memory_order_relaxed); }
  /// From any thread: what the search told so far besides its lines.
  SearchNotes Notes() const noexcept;

  HandedBatches Hand(std::size_t maxLines) override;

 private:
  using Batch = ResultBatch;

  const Highlight highlight_;
  const std::size_t bound_;
  const ControlMarks controls_;  // decided on the window's thread, for the list's font
  std::atomic<bool> stopped_{false};
  // The searching thread's own.
  std::size_t chars_ = 0;
  bool similarLines_ = false;
  bool cutting_ = false;  // past the bound: counting only

  std::function<void()> wake_;
  std::size_t wakeLines_ = 0;

  std::mutex mutex_;  // guards the five below
  std::deque<Batch> kept_;
  // Ever kept: those in the list and those waiting for it.
  std::size_t keptLines_ = 0;
  bool woken_ = false;  // wake_ called
  bool cutSeen_ = false;
  bool similarSeen_ = false;
  std::atomic<std::size_t> beyondSeen_{0};  // written by the searching thread alone
  // The notes, written by the searching thread: the shift used plus one once it is untold.
  std::atomic<unsigned> shiftNote_{0};
  std::atomic<bool> sourceCut_{false};
  std::atomic<bool> needRewind_{false};
  std::atomic<bool> noSimilar_{false};
};

/// One search's queue and presenter, on the list: the search's thread is handed Queue() alone,
/// the window's thread edits the list through Presenter(). The rest is each half's own calls,
/// for callers that play both sides (the tests, the window's outcome texts).
class ResultFeed {
 public:
  explicit ResultFeed(QPlainTextEdit& list, Highlight highlight = {}, std::size_t bound = ShownCharsBound);

  ResultQueue& Queue() noexcept { return queue_; }
  ResultPresenter& Presenter() noexcept { return presenter_; }

  // The search's side: ResultQueue's.
  void WakeWhenReady(std::function<void()> wake, std::size_t lines) { queue_.WakeWhenReady(std::move(wake), lines); }
  SinkReply Record(const FoundRecord& record) { return queue_.Record(record); }
  void Counted(std::uint64_t records) { queue_.Counted(records); }
  void BeginSimilar() { queue_.BeginSimilar(); }
  void ShiftUntold(unsigned char used) { queue_.ShiftUntold(used); }
  void Finished(const SearchSummary& summary) { queue_.Finished(summary); }
  SinkReply Progress() { return queue_.Progress(); }
  void Stop() noexcept { queue_.Stop(); }
  bool Stopped() const noexcept { return queue_.Stopped(); }
  SearchNotes Notes() const noexcept { return queue_.Notes(); }

  // The window's side: ResultPresenter's.
  bool Take(std::size_t maxLines = SIZE_MAX) { return presenter_.Take(maxLines); }
  void Finish() { presenter_.Finish(); }
  void FinishStopped(bool cut) { presenter_.FinishStopped(cut); }
  std::size_t Lines() const noexcept { return presenter_.Lines(); }
  std::size_t Found() const noexcept { return presenter_.Found(); }
  std::size_t Kept() const noexcept { return presenter_.Kept(); }
  bool Cut() const noexcept { return presenter_.Cut(); }
  bool Similar() const noexcept { return presenter_.Similar(); }

 private:
  ResultQueue queue_;
  ResultPresenter presenter_;  // after the queue it takes from
};

}  // namespace velmorin

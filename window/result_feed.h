#pragma once
// The sink that takes found entries on the search's thread and hands them to the result list
// on the window's.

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
#include "window/line_marks.h"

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
/// highlights, until the window's thread moves them into the list: the scan never waits for
/// the screen, and the list takes many lines in one edit.
/// Lines go in at the list's end without moving its view: the first entries stay in sight.
class ResultFeed final : public ResultSink {
 public:
  explicit ResultFeed(QPlainTextEdit& list, Highlight highlight = {}, std::size_t bound = ShownCharsBound);
  ResultFeed(const ResultFeed&) = delete;
  ResultFeed& operator=(const ResultFeed&) = delete;

  /// Before the search starts: wake is called (on the searching thread) once, when the lines
  /// kept for the list first reach lines; so the list need not wait for its first frame while
  /// a take's worth of lines is ready.
  void WakeWhenReady(std::function<void()> wake, std::size_t lines) {
    wake_ = std::move(wake);
    wakeLines_ = lines;
  }

  // The searching thread's side.
  /// Keeps the line; past the bound, exact and similar entries alike, only counts it. Answers
  /// Stop once the feed is stopped.
  SinkReply Record(const FoundRecord& record) override;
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

  // The window's side.
  /// Moves the kept lines into the list, at least one batch and up to about maxLines of them;
  /// true when more are kept.
  bool Take(std::size_t maxLines = SIZE_MAX);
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
  /// From any thread: what the search told so far besides its lines.
  SearchNotes Notes() const noexcept;
  /// True when nothing exact was found and the lines are similar entries.
  bool Similar() const noexcept { return similar_; }

 private:
  struct Mark {
    std::size_t line;  // within its batch
    std::size_t start;
    std::size_t length;
  };
  // Lines handed over together: one edit of the list.
  struct Batch {
    QString text;  // one line each, joined by line breaks
    std::size_t lines = 0;
    std::vector<Mark> marks;  // in line order
  };

  void Put(const Batch& batch);
  // Adds lines after the list's last one; the block number of the first.
  int Append(const QString& lines);

  QPlainTextEdit& list_;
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

  // The window's thread's own.
  std::size_t lines_ = 0;
  std::size_t beyond_ = 0;
  std::size_t keptAtTake_ = 0;  // kept for the list until the last Take, in it or not
  bool cut_ = false;
  bool similar_ = false;
};

}  // namespace velmorin

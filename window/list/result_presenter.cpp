#include "window/list/result_presenter.h"

#include <chrono>
#include <optional>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "directory/query/spans.h"  // JoinSpans
#include "window/list/line_marks.h"
#include "window/list/result_list.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

using Clock = std::chrono::steady_clock;
using Batch = ResultBatch;
using Mark = ResultBatch::Mark;

// The part of a frame spent moving lines into the list; the rest stays for typing and painting.
// Lines still kept then follow as soon as the events waiting have been handled.
constexpr std::chrono::milliseconds FrameBudget{5};

}  // namespace

ResultPresenter::ResultPresenter(QPlainTextEdit& list, BatchSource& queue, LineMarks* marks)
    : list_(list), queue_(queue), marks_(marks) {}

bool ResultPresenter::TakeForAFrame() {
  const Clock::time_point start = Clock::now();
  bool more = false;
  do {
    more = Take(LinesPerTake);
  } while (more && Clock::now() - start < FrameBudget);
  return more;
}

bool ResultPresenter::Take(std::size_t maxLines) {
  HandedBatches handed = queue_.Hand(maxLines);
  std::vector<Batch>& taken = handed.batches;
  const bool more = handed.more;
  keptAtTake_ = handed.keptLines;
  cut_ = handed.cut;
  similar_ = handed.similar;
  beyond_ = handed.beyond;
  if (taken.empty()) return more;
  // One edit for all of them: each edit of the list costs its layout and its signals.
  Batch& joined = taken.front();
  qsizetype size = 0;
  for (const Batch& batch : taken) size += batch.text.size() + 1;
  joined.text.reserve(size);
  for (std::size_t i = 1; i < taken.size(); ++i) {
    const Batch& next = taken[i];
    if (next.lines == 0) continue;
    if (joined.lines > 0) joined.text += QChar('\n');
    joined.text += next.text;
    for (Mark mark : next.marks) {
      mark.line += joined.lines;
      joined.marks.push_back(mark);
    }
    joined.lines += next.lines;
  }
  Put(joined);
  return more;
}

void ResultPresenter::Finish() {
  while (Take()) {
  }
  if (cut_) Append(Tr(texts::MoreEntries));
}

void ResultPresenter::FinishStopped(bool cut) {
  while (Take()) {
  }
  if (cut) Append(Tr(texts::MoreEntries));
}

void ResultPresenter::Put(const ResultBatch& batch) {
  if (batch.lines == 0) return;
  const int first = Append(batch.text);
  lines_ += batch.lines;
  if (marks_ == nullptr || batch.marks.empty()) return;
  const std::vector<Mark>& marks = batch.marks;
  QTextBlock block = list_.document()->findBlockByNumber(first);
  std::size_t line = 0;
  Spans spans;
  for (std::size_t m = 0; m < marks.size();) {
    for (; line < marks[m].line; ++line) block = block.next();
    spans.clear();
    for (; m < marks.size() && marks[m].line == line; ++m) spans.emplace_back(marks[m].start, marks[m].length);
    JoinSpans(spans);
    marks_->Keep(block, spans);
  }
}

int ResultPresenter::Append(const QString& lines) {
  QTextDocument& document = *list_.document();
  // Lines being added, not edits: the line before keeps its marks, and undo leaves them.
  std::optional<LineMarks::Adding> adding;
  if (marks_ != nullptr) adding.emplace(*marks_);
  // After lines of its own the feed always begins a new line, even in a list the user has
  // emptied: the break is part of the lines added, and undoing the user's edits needs it.
  const bool newLine = !document.isEmpty() || lines_ > 0;
  std::optional<ResultList::ProgramLines> program;
  QString added;
  if (auto* own = dynamic_cast<ResultList*>(&list_)) {
    if (newLine) added = QChar('\n');
    added += lines;
    program.emplace(*own, &added);
  }
  // The list's own cursor stays where it was, so the list does not scroll to the new lines.
  QTextCursor end(&document);
  end.movePosition(QTextCursor::End);
  end.beginEditBlock();
  if (newLine) end.insertBlock();
  const int first = end.blockNumber();
  end.insertText(lines);  // each line of it becomes a block
  end.endEditBlock();
  return first;
}

}  // namespace velmorin

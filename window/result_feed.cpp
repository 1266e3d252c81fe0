#include "window/result_feed.h"

#include <array>
#include <optional>

#include <QFontMetrics>
#include <QHash>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "directory/query/readings.h"  // JoinSpans
#include "directory/text/codepage.h"
#include "window/line_marks.h"
#include "window/result_list.h"
#include "window/texts.h"

namespace velmorin {
namespace {

// Lines of one batch at most: the window's thread moves them into the list in one edit, and
// stops taking batches when its frame is spent.
constexpr std::size_t BatchLines = 256;

bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// Each byte's character on screen, a control's as its picture; every one is a single UTF-16
// unit, so with pictures a byte's position in the line is its character's position in the list.
const std::array<char16_t, 256>& ShownChars() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> chars{};
    for (unsigned byte = 0; byte < 256; ++byte) {
      chars[byte] = static_cast<char16_t>(ShownOf(static_cast<unsigned char>(byte), Controls::Pictured));
    }
    return chars;
  }();
  return table;
}

// Appends the line as shown; how many controls it holds.
std::size_t AppendShown(std::string_view line, ControlMarks marks, QString& out) {
  const auto& chars = ShownChars();
  const qsizetype at = out.size();
  const qsizetype most = marks == ControlMarks::Carets ? 2 : 1;
  out.resize(at + most * static_cast<qsizetype>(line.size()));
  QChar* dest = out.data() + at;
  std::size_t controls = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (marks == ControlMarks::Carets && IsControl(byte)) {
      ++controls;
      *dest++ = QChar('^');
      *dest++ = QChar(static_cast<char16_t>(byte ^ 0x40));  // ^@ to ^_, and ^? for DEL
      continue;
    }
    *dest++ = QChar(chars[byte]);
  }
  out.truncate(dest - out.data());
  return controls;
}

// Spans of the code-page line as spans of its shown text, where each control before a
// position takes two characters.
void CaretSpans(std::string_view line, Spans& spans) {
  const auto shown = [&line](std::size_t pos) {
    std::size_t controls = 0;
    for (std::size_t i = 0; i < pos && i < line.size(); ++i) controls += IsControl(static_cast<unsigned char>(line[i]));
    return pos + controls;
  };
  for (auto& [start, length] : spans) {
    const std::size_t end = shown(start + length);
    start = shown(start);
    length = end - start;
  }
}

}  // namespace

ControlMarks MarksFor(const QFont& font) {
  // Fonts do not change under a running program but by the user's choice: one look each.
  static QHash<QString, ControlMarks> known;
  const QString key = font.key();
  if (const auto found = known.constFind(key); found != known.cend()) return *found;
  const QFontMetrics metrics(font);
  ControlMarks marks = ControlMarks::Pictures;
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (IsControl(static_cast<unsigned char>(byte)) && !metrics.inFont(QChar(ShownChars()[byte]))) {
      marks = ControlMarks::Carets;
      break;
    }
  }
  known.insert(key, marks);
  return marks;
}

QString ShownLine(std::string_view codePageLine, ControlMarks marks) {
  QString shown;
  AppendShown(codePageLine, marks, shown);
  return shown;
}

ResultFeed::ResultFeed(QPlainTextEdit& list, Highlight highlight, std::size_t bound)
    : list_(list), highlight_(std::move(highlight)), bound_(bound), controls_(MarksFor(list.font())) {}

SinkReply ResultFeed::Record(const FoundRecord& record) {
  const std::string_view line = record.text;
  if (Stopped()) return SinkReply::Stop;
  if (cutting_ || line.size() > bound_ - chars_) {
    // From the first entry that would pass the bound on, entries are counted, not shown, so
    // the list stays a run of the file's first ones and the total is the real one.
    if (!cutting_) {
      cutting_ = true;
      const std::lock_guard lock(mutex_);
      cutSeen_ = true;
    }
    // No lock for the count: a broad query brings millions of records here, one at a time.
    beyondSeen_.store(beyondSeen_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return SinkReply::GoOn;
  }
  chars_ += line.size();
  // The highlights are found here, off the window's thread, before the lock.
  Spans spans;
  if (highlight_.marks != nullptr) spans = record.Spans();
  std::unique_lock lock(mutex_);
  // Told to stop since the look above: the count said when it stopped holds this line no more.
  if (Stopped()) return SinkReply::Stop;
  if (kept_.empty() || kept_.back().lines >= BatchLines) kept_.emplace_back();
  Batch& batch = kept_.back();
  if (batch.lines > 0) batch.text += QChar('\n');
  if (AppendShown(line, controls_, batch.text) > 0 && controls_ == ControlMarks::Carets) CaretSpans(line, spans);
  for (const auto& [start, length] : spans) batch.marks.push_back({batch.lines, start, length});
  ++batch.lines;
  if (++keptLines_ < wakeLines_ || woken_ || !wake_) return SinkReply::GoOn;
  woken_ = true;
  lock.unlock();
  wake_();
  return SinkReply::GoOn;
}

void ResultFeed::BeginSimilar() {
  similarLines_ = true;
  const std::lock_guard lock(mutex_);
  similarSeen_ = true;
}

void ResultFeed::ShiftUntold(unsigned char used) { shiftNote_.store(used + 1u, std::memory_order_relaxed); }

void ResultFeed::Finished(const SearchSummary& summary) {
  // A cut: the entries counted are those before the end, nothing to take back.
  if (summary.cut) sourceCut_.store(true, std::memory_order_relaxed);
  if (summary.similar == SimilarEnd::NeedRewind) needRewind_.store(true, std::memory_order_relaxed);
  if (summary.similar == SimilarEnd::NoneFound) noSimilar_.store(true, std::memory_order_relaxed);
}

SearchNotes ResultFeed::Notes() const noexcept {
  const unsigned shift = shiftNote_.load(std::memory_order_relaxed);
  return {shift != 0, static_cast<unsigned char>(shift != 0 ? shift - 1 : 0),
          sourceCut_.load(std::memory_order_relaxed), needRewind_.load(std::memory_order_relaxed),
          noSimilar_.load(std::memory_order_relaxed)};
}

bool ResultFeed::Take(std::size_t maxLines) {
  std::vector<Batch> taken;
  bool more = false;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t lines = 0; !kept_.empty() && (taken.empty() || lines + kept_.front().lines <= maxLines);) {
      lines += kept_.front().lines;
      taken.push_back(std::move(kept_.front()));
      kept_.pop_front();
    }
    more = !kept_.empty();
    keptAtTake_ = keptLines_;
    cut_ = cutSeen_;
    similar_ = similarSeen_;
    beyond_ = beyondSeen_.load(std::memory_order_relaxed);
  }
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

void ResultFeed::Finish() {
  while (Take()) {
  }
  if (cut_) Append(Tr(texts::MoreEntries));
}

void ResultFeed::FinishStopped(bool cut) {
  while (Take()) {
  }
  if (cut) Append(Tr(texts::MoreEntries));
}

void ResultFeed::Put(const Batch& batch) {
  if (batch.lines == 0) return;
  const int first = Append(batch.text);
  lines_ += batch.lines;
  if (highlight_.marks == nullptr || batch.marks.empty()) return;
  const std::vector<Mark>& marks = batch.marks;
  QTextBlock block = list_.document()->findBlockByNumber(first);
  std::size_t line = 0;
  Spans spans;
  for (std::size_t m = 0; m < marks.size();) {
    for (; line < marks[m].line; ++line) block = block.next();
    spans.clear();
    for (; m < marks.size() && marks[m].line == line; ++m) spans.emplace_back(marks[m].start, marks[m].length);
    JoinSpans(spans);
    highlight_.marks->Keep(block, spans);
  }
}

int ResultFeed::Append(const QString& lines) {
  QTextDocument& document = *list_.document();
  // Lines being added, not edits: the line before keeps its marks, and undo leaves them.
  std::optional<LineMarks::Adding> adding;
  if (highlight_.marks != nullptr) adding.emplace(*highlight_.marks);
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

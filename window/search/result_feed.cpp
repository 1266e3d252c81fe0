#include "window/search/result_feed.h"

#include <array>

#include <QFontMetrics>
#include <QHash>
#include <QPlainTextEdit>

#include "directory/text/codepage.h"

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

ResultQueue::ResultQueue(ControlMarks controls, Highlight highlight, std::size_t bound)
    : highlight_(std::move(highlight)), bound_(bound), controls_(controls) {}

SinkReply ResultQueue::Record(const FoundRecord& record) {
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
    // No lock for the count. The search counts the rest itself, decoding none (Counted).
    beyondSeen_.store(beyondSeen_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return SinkReply::Count;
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

void ResultQueue::Counted(std::uint64_t records) {
  beyondSeen_.store(beyondSeen_.load(std::memory_order_relaxed) + records, std::memory_order_relaxed);
}

void ResultQueue::BeginSimilar() {
  similarLines_ = true;
  const std::lock_guard lock(mutex_);
  similarSeen_ = true;
}

void ResultQueue::ShiftUntold(unsigned char used) { shiftNote_.store(used + 1u, std::memory_order_relaxed); }

void ResultQueue::Finished(const SearchSummary& summary) {
  // A cut: the entries counted are those before the end, nothing to take back.
  if (summary.cut) sourceCut_.store(true, std::memory_order_relaxed);
  if (summary.similar == SimilarEnd::NeedRewind) needRewind_.store(true, std::memory_order_relaxed);
  if (summary.similar == SimilarEnd::NoneFound) noSimilar_.store(true, std::memory_order_relaxed);
}

SearchNotes ResultQueue::Notes() const noexcept {
  const unsigned shift = shiftNote_.load(std::memory_order_relaxed);
  return {shift != 0, static_cast<unsigned char>(shift != 0 ? shift - 1 : 0),
          sourceCut_.load(std::memory_order_relaxed), needRewind_.load(std::memory_order_relaxed),
          noSimilar_.load(std::memory_order_relaxed)};
}

HandedBatches ResultQueue::Hand(std::size_t maxLines) {
  HandedBatches handed;
  std::vector<Batch>& taken = handed.batches;
  const std::lock_guard lock(mutex_);
  for (std::size_t lines = 0; !kept_.empty() && (taken.empty() || lines + kept_.front().lines <= maxLines);) {
    lines += kept_.front().lines;
    taken.push_back(std::move(kept_.front()));
    kept_.pop_front();
  }
  handed.more = !kept_.empty();
  handed.keptLines = keptLines_;
  handed.cut = cutSeen_;
  handed.similar = similarSeen_;
  handed.beyond = beyondSeen_.load(std::memory_order_relaxed);
  return handed;
}

// The list's font decides the controls' marks here, on the window's thread.
ResultFeed::ResultFeed(QPlainTextEdit& list, Highlight highlight, std::size_t bound)
    : queue_(MarksFor(list.font()), highlight, bound), presenter_(list, queue_, highlight.marks) {}

}  // namespace velmorin

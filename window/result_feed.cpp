#include "window/result_feed.h"

#include <array>
#include <optional>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "directory/text/codepage.h"
#include "window/line_marks.h"
#include "window/texts.h"

namespace velmorin {
namespace {

// Each byte's character on screen; every one is a single UTF-16 unit, so a byte's position
// in the line is its character's position in the list.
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

void AppendShown(std::string_view line, QString& out) {
  const auto& chars = ShownChars();
  const qsizetype at = out.size();
  out.resize(at + static_cast<qsizetype>(line.size()));
  QChar* dest = out.data() + at;
  for (const char c : line) *dest++ = QChar(chars[static_cast<unsigned char>(c)]);
}

}  // namespace

QString ShownLine(std::string_view codePageLine) {
  QString shown;
  AppendShown(codePageLine, shown);
  return shown;
}

ResultFeed::ResultFeed(QPlainTextEdit& list, Highlight highlight, std::size_t bound, Clock clock)
    : list_(list), highlight_(std::move(highlight)), bound_(bound), clock_(std::move(clock)),
      lastRepaint_(clock_()) {}

ResultFeed::~ResultFeed() {
  try {
    Flush();
  } catch (...) {
    // Out of memory while unwinding: the lines already in the list stay.
  }
}

SinkReply ResultFeed::Record(std::string_view line) {
  if (line.size() > bound_ - chars_) {
    // Stopping before the entry that would pass the bound proves there are more.
    cut_ = true;
    return SinkReply::Stop;
  }
  chars_ += line.size();
  ++lines_;
  if (waitingLines_ > 0) waiting_ += QChar('\n');
  AppendShown(line, waiting_);
  if (const SpanFunction& spans = similar_ ? highlight_.similar : highlight_.exact) {
    for (const auto& [start, length] : spans(line)) marks_.push_back({waitingLines_, start, length});
  }
  ++waitingLines_;
  Tick();
  return SinkReply::GoOn;
}

void ResultFeed::BeginSimilar() {
  Flush();
  similar_ = true;
}

void ResultFeed::Tick() {
  if (waitingLines_ > 0 && clock_() - lastRepaint_ >= RepaintInterval) Repaint();
}

void ResultFeed::Finish() {
  Flush();
  if (cut_) Append(Tr(texts::MoreEntries));
  Repaint();
}

void ResultFeed::Repaint() {
  Flush();
  list_.viewport()->repaint();
  list_.verticalScrollBar()->repaint();
  lastRepaint_ = clock_();
}

void ResultFeed::Flush() {
  if (waitingLines_ == 0) return;
  const int first = Append(waiting_);
  if (highlight_.marks != nullptr && !marks_.empty()) {
    QTextBlock block = list_.document()->findBlockByNumber(first);
    std::size_t line = 0;
    Spans spans;
    for (std::size_t m = 0; m < marks_.size();) {
      for (; line < marks_[m].line; ++line) block = block.next();
      spans.clear();
      for (; m < marks_.size() && marks_[m].line == line; ++m) spans.emplace_back(marks_[m].start, marks_[m].length);
      JoinSpans(spans);
      highlight_.marks->Keep(block, spans);
    }
  }
  waiting_.clear();
  waitingLines_ = 0;
  marks_.clear();
}

int ResultFeed::Append(const QString& lines) {
  QTextDocument& document = *list_.document();
  // Lines being added, not edits: the line before keeps its marks.
  std::optional<LineMarks::Adding> adding;
  if (highlight_.marks != nullptr) adding.emplace(*highlight_.marks);
  // The list's own cursor stays where it was, so the list does not scroll to the new lines.
  QTextCursor end(&document);
  end.movePosition(QTextCursor::End);
  end.beginEditBlock();
  if (!document.isEmpty()) end.insertBlock();
  const int first = end.blockNumber();
  end.insertText(lines);  // each line of it becomes a block
  end.endEditBlock();
  return first;
}

}  // namespace velmorin

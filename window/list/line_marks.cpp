/*
 * Stores the bold pieces of lines compactly and turns them into layout formats just before a paint
 * shows the line. Keep writes a line's index into its block's user state; the paint filter calls
 * ShowInView, which looks the index up and sets the formats. Edits drop waiting and shown pieces
 * alike, except while adding_ is set. Clear restarts the indexes, so blocks still holding old ones
 * must go too.
 */
#include "window/list/line_marks.h"

#include <algorithm>

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace velmorin {
namespace {

constexpr int NoMarks = -1;  // a block's user state when nothing waits to be shown on it

}  // namespace

QTextCharFormat MarkFormat() {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  return format;
}

LineMarks::LineMarks(QPlainTextEdit& list) : QObject(&list), list_(list) {
  list.viewport()->installEventFilter(this);
  connect(list.document(), &QTextDocument::contentsChange, this,
          [this](int from, int /*removed*/, int added) { Edited(from, added); });
}

void LineMarks::Clear() {
  first_.assign(1, 0);
  spans_.clear();
}

void LineMarks::Keep(const QTextBlock& block, const Spans& spans) {
  if (spans.empty()) return;
  QTextBlock line = block;
  // The last element of first_ is where this line's pieces start. Two pieces on the first line
  // give it state 0 and first_ {0, 2}; one on the next gives state 1 and {0, 2, 3}.
  line.setUserState(static_cast<int>(first_.size() - 1));
  for (const auto& [start, length] : spans) {
    spans_.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length));
  }
  first_.push_back(static_cast<std::uint32_t>(spans_.size()));
}

void LineMarks::ShowInView() {
  if (spans_.empty()) return;
  static const QTextCharFormat format = MarkFormat();
  const QTextBlock last = list_.cursorForPosition(QPoint(0, list_.viewport()->height())).block();
  for (QTextBlock block = list_.cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
    const int kept = block.userState();
    if (kept >= 0 && static_cast<std::size_t>(kept) + 1 < first_.size()) {
      QList<QTextLayout::FormatRange> ranges;
      for (std::uint32_t s = first_[kept]; s < first_[kept + 1]; ++s) {
        ranges.push_back({static_cast<int>(spans_[s].first), static_cast<int>(spans_[s].second), format});
      }
      // Later paints then skip the line, its formats being set.
      block.setUserState(NoMarks);
      block.layout()->setFormats(ranges);
      // Lays the line out again now, so the paint that follows shows it.
      list_.document()->markContentsDirty(block.position(), block.length());
    }
    if (block == last) break;
  }
}

bool LineMarks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) ShowInView();
  return QObject::eventFilter(watched, event);
}

void LineMarks::Edited(int from, int added) {
  if (adding_) return;
  QTextDocument& document = *list_.document();
  const QTextBlock last = document.findBlock(std::min(from + added, document.characterCount() - 1));
  for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
    // Without this, a line not yet shown would get its old pieces on the changed text at a later
    // paint.
    block.setUserState(NoMarks);
    if (!block.layout()->formats().isEmpty()) block.layout()->clearFormats();
    if (block == last) break;
  }
}

}  // namespace velmorin

/*
 * Makes a double click in the list select a whole number, hyphens included, where the list alone
 * would select a word. An event filter on the viewport turns the click into a position in its
 * line, and NumberAt finds the run of digits and hyphens there. That run becomes the list's
 * selection and, where the platform has one, the mouse selection too.
 */
#include "window/number_select.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace velmorin {
namespace {

bool InNumber(QChar ch) { return ch.isDigit() || ch == QChar('-'); }

class NumberClick final : public QObject {
 public:
  explicit NumberClick(QPlainTextEdit& list) : QObject(&list), list_(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::LeftButton) return false;
    const QTextCursor at = list_.cursorForPosition(click->position().toPoint());
    const QTextBlock block = at.block();
    const QString text = block.text();
    // The click lands between two characters: the one after it, else the one before.
    auto [start, length] = NumberAt(text, at.positionInBlock());
    // Behind the last digit of "12-34 x" the position is 5, a space, so 4 is tried and gives {0,
    // 5}. At a line's start this passes -1, which NumberAt answers with length 0.
    if (length == 0) std::tie(start, length) = NumberAt(text, at.positionInBlock() - 1);
    if (length == 0) return false;  // a word: the list selects it as usual
    QTextCursor number(block);
    number.setPosition(block.position() + static_cast<int>(start));
    number.setPosition(block.position() + static_cast<int>(start + length), QTextCursor::KeepAnchor);
    list_.setTextCursor(number);
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection()) {
      clipboard->setText(number.selectedText(), QClipboard::Selection);
    }
    // Keeps the event from the list, whose own word selection would replace this one.
    return true;
  }

 private:
  QPlainTextEdit& list_;
};

}  // namespace

// Grows both ways from pos, then drops hyphens at the ends: any pos within "-12-34-" gives {1, 5},
// and hyphens alone give length 0.
std::pair<qsizetype, qsizetype> NumberAt(QStringView text, qsizetype pos) {
  if (pos < 0 || pos >= text.size() || !InNumber(text[pos])) return {pos, 0};
  qsizetype start = pos;
  qsizetype end = pos + 1;
  while (start > 0 && InNumber(text[start - 1])) --start;
  while (end < text.size() && InNumber(text[end])) ++end;
  while (start < end && text[start] == QChar('-')) ++start;
  while (end > start && text[end - 1] == QChar('-')) --end;
  if (start >= end) return {pos, 0};
  return {start, end - start};
}

void SelectNumbersOnDoubleClick(QPlainTextEdit& list) {
  list.viewport()->installEventFilter(new NumberClick(list));  // owned by the list
}

}  // namespace velmorin

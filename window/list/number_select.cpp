#include "window/list/number_select.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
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
    if (event->type() == QEvent::MouseButtonRelease && swallowRelease_) {
      swallowRelease_ = false;
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) return Press(static_cast<QMouseEvent*>(event));
    if (event->type() != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::LeftButton) return false;
    // A press soon after, in the same place, is a triple-click, whatever the double-click
    // selected: the list would not see it as one once the double-click is taken here.
    doubled_.start();
    doubledAt_ = click->position().toPoint();
    const QTextCursor at = list_.cursorForPosition(click->position().toPoint());
    const QTextBlock block = at.block();
    const QString text = block.text();
    // The click lands between two characters: the one after it, else the one before.
    auto [start, length] = NumberAt(text, at.positionInBlock());
    if (length == 0) std::tie(start, length) = NumberAt(text, at.positionInBlock() - 1);
    if (length == 0) return false;  // a word: the list selects it as usual
    Select(block, static_cast<int>(start), static_cast<int>(length));
    return true;
  }

 private:
  // The third click selects the entry, without the line break after it, so that copying one
  // line gives that line alone.
  bool Press(const QMouseEvent* click) {
    const bool third = doubled_.isValid() && !doubled_.hasExpired(QApplication::doubleClickInterval()) &&
                       (click->position().toPoint() - doubledAt_).manhattanLength() < QApplication::startDragDistance();
    doubled_.invalidate();
    if (!third || click->button() != Qt::LeftButton || click->modifiers() != Qt::NoModifier) return false;
    const QTextBlock block = list_.cursorForPosition(click->position().toPoint()).block();
    Select(block, 0, block.length() - 1);
    // The list never saw this press: its release would place the cursor after a press of
    // its own, taking the selection away.
    swallowRelease_ = true;
    return true;
  }

  void Select(const QTextBlock& block, int start, int length) {
    QTextCursor piece(block);
    piece.setPosition(block.position() + start);
    piece.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
    list_.setTextCursor(piece);
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection()) {
      clipboard->setText(piece.selectedText(), QClipboard::Selection);
    }
  }

  QPlainTextEdit& list_;
  QElapsedTimer doubled_;  // since the last double-click
  QPoint doubledAt_;
  bool swallowRelease_ = false;
};

}  // namespace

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

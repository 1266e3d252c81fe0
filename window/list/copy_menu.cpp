#include "window/list/copy_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "window/list/number_select.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

QRect CaretAt(const QPlainTextEdit& list, int position) {
  QTextCursor at(list.document());
  at.setPosition(position);
  return list.cursorRect(at);
}

// True when the character at position of the document is drawn under point: between its left
// edge and the next character's (the end of its line, when it is the last one drawn there).
bool Under(const QPlainTextEdit& list, int position, QPoint point) {
  const QRect left = CaretAt(list, position);
  if (point.y() < left.top() || point.y() > left.bottom() || point.x() < left.left()) return false;
  const QRect right = CaretAt(list, position + 1);
  return right.top() != left.top() || point.x() < right.left();
}

}  // namespace

Pointed PointedAt(const QPlainTextEdit& list, QPoint point) {
  Pointed pointed;
  const QTextCursor nearest = list.cursorForPosition(point);
  const QTextBlock block = nearest.block();
  // Below the last entry is no entry: the nearest position is the end of the last line.
  const QRect last = CaretAt(list, block.position() + block.length() - 1);
  if (point.y() > last.bottom()) return pointed;
  pointed.entry = block.text();
  // The nearest caret position lies between two characters: the pointer is on one of them.
  const int at = nearest.positionInBlock();
  for (const int i : {at - 1, at}) {
    if (i < 0 || i >= pointed.entry.size() || !Under(list, block.position() + i, point)) continue;
    const auto [start, length] = NumberAt(pointed.entry, i);
    pointed.number = pointed.entry.mid(start, length);
    break;
  }
  return pointed;
}

void AddCopyItems(QMenu& menu, const QPlainTextEdit& list, QPoint point) {
  const Pointed pointed = PointedAt(list, point);
  QAction* const first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  const auto add = [&](const char* text, const char* name, const QString& copied) {
    auto* action = new QAction(Tr(text), &menu);  // owned by the menu
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(!copied.isEmpty());
    QObject::connect(action, &QAction::triggered, &menu,
                     [copied] { QGuiApplication::clipboard()->setText(copied, QClipboard::Clipboard); });
    menu.insertAction(first, action);
  };
  add(texts::CopyNumber, "copy-number", pointed.number);
  add(texts::CopyEntry, "copy-entry", pointed.entry);
  if (first != nullptr) menu.insertSeparator(first);
}

}  // namespace velmorin

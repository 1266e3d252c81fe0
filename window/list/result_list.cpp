#include "window/list/result_list.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "window/list/copy_menu.h"
#include "window/list/hanging_layout.h"

namespace velmorin {

ResultList::ResultList(QWidget* parent) : QPlainTextEdit(parent) {
  auto* document = new QTextDocument(this);
  document->setDocumentLayout(new HangingLayout(document, *this));  // owned by the document
  setDocument(document);
  // The document's own undo would take the program's lines too; the list keeps its own.
  document->setUndoRedoEnabled(false);
  connect(document, &QTextDocument::contentsChange, this,
          [this](int from, int removed, int added) { Changed(from, removed, added); });
}

void ResultList::clear() {
  {
    const ProgramLines program(*this);
    QPlainTextEdit::clear();
  }
  document()->setUndoRedoEnabled(false);
  text_.clear();
  undo_.clear();
  redo_.clear();
}

QString ResultList::TextAt(int from, int length) const {
  QTextCursor range(document());
  range.setPosition(from);
  range.setPosition(from + length, QTextCursor::KeepAnchor);
  QString text = range.selectedText();
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  return text;
}

void ResultList::Changed(int from, int removed, int added) {
  // The counts may reach past the end, into the separator after the last block, which the
  // copy does not hold.
  const int end = document()->characterCount() - 1;
  from = std::clamp(from, 0, static_cast<int>(text_.size()));
  added = std::clamp(added, 0, end - from);
  removed = std::clamp(removed, 0, static_cast<int>(text_.size()) - from);
  // The program's lines are many and known: they are not read back.
  const bool told = program_ > 0 && added_ != nullptr && added_->size() == added;
  Edit edit{from, text_.mid(from, removed), told ? *added_ : TextAt(from, added)};
  text_.replace(from, removed, edit.inserted);
  if (text_.size() != end) {
    // Out of step (a change the counts do not describe): start afresh from the document.
    text_ = TextAt(0, end);
    undo_.clear();
    redo_.clear();
    return;
  }
  if (program_ > 0 || applying_ || edit.removed == edit.inserted) return;
  redo_.clear();
  // Typing in a row, or deleting in a row, is one step to undo.
  if (!undo_.empty()) {
    Edit& last = undo_.back();
    const bool typing = edit.removed.isEmpty() && edit.pos == last.pos + last.inserted.size() &&
                        edit.inserted.size() == 1;
    const bool deleting = edit.inserted.isEmpty() && last.inserted.isEmpty() && edit.removed.size() == 1;
    if (typing) {
      last.inserted += edit.inserted;
      return;
    }
    if (deleting && edit.pos + 1 == last.pos) {  // Backspace
      last.pos = edit.pos;
      last.removed.prepend(edit.removed);
      return;
    }
    if (deleting && edit.pos == last.pos) {  // Delete
      last.removed += edit.removed;
      return;
    }
  }
  undo_.push_back(std::move(edit));
}

ResultList::Edit ResultList::Apply(const Edit& edit) {
  applying_ = true;
  QTextCursor at(document());
  at.setPosition(edit.pos);
  at.setPosition(edit.pos + static_cast<int>(edit.inserted.size()), QTextCursor::KeepAnchor);
  at.insertText(edit.removed);
  applying_ = false;
  setTextCursor(at);
  return {edit.pos, edit.inserted, edit.removed};
}

void ResultList::Undo() {
  if (undo_.empty()) return;
  const Edit edit = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(Apply(edit));
}

void ResultList::Redo() {
  if (redo_.empty()) return;
  const Edit edit = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(Apply(edit));
}

void ResultList::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && event == QKeySequence::Undo) {
    Undo();
    event->accept();
    return;
  }
  if (!isReadOnly() && event == QKeySequence::Redo) {
    Redo();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ResultList::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = Menu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QMenu* ResultList::Menu(QPoint point) {
  QMenu* menu = createStandardContextMenu(point);
  // The menu's Undo and Redo are the document's, which keeps none: they become the list's.
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == QLatin1String("edit-undo");
    if (!undo && action->objectName() != QLatin1String("edit-redo")) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(!isReadOnly() && (undo ? CanUndo() : CanRedo()));
    connect(action, &QAction::triggered, this, undo ? &ResultList::Undo : &ResultList::Redo);
  }
  AddCopyItems(*menu, *this, point);
  return menu;
}

}  // namespace velmorin

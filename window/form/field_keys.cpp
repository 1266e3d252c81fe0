#include "window/form/field_keys.h"

#include <optional>

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

namespace velmorin {

FieldKeys::FieldKeys(QWidget& window, QLineEdit& field) : field_(field) {
  // Find, Location, and the key that goes to the next pane: each leads to where a query is typed.
  for (const QKeySequence& key :
       {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
    auto* shortcut = new QShortcut(key, &window);  // owned by the window
    connect(shortcut, &QShortcut::activated, this, [this] {
      field_.setFocus(Qt::ShortcutFocusReason);
      field_.selectAll();  // also when the focus was in the field already
    });
  }
  connect(&field_, &QLineEdit::textEdited, this, [this] { history_.Edited(); });
  field_.installEventFilter(this);
}

bool FieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &field_ || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  std::optional<QString> query;
  if (key->key() == Qt::Key_Up) {
    query = history_.Older(field_.text());
  } else if (key->key() == Qt::Key_Down) {
    query = history_.Newer();
  } else {
    return false;
  }
  // setText is no edit: it neither starts the typing pause nor the history's going up anew.
  if (query) field_.setText(*query);
  return true;
}

}  // namespace velmorin

#pragma once
// The result list's menu items for what the pointer is on: the number as written, and the
// whole entry without its line break.

#include <QPoint>
#include <QString>

class QMenu;
class QPlainTextEdit;

namespace velmorin {

/// What the pointer at point (in list's viewport) is on: the number under it, digits and
/// hyphens as written (empty off a number: on a word, a blank, past the line's end), and the
/// entry under it (empty below the last one).
struct Pointed {
  QString number;
  QString entry;
};
Pointed PointedAt(const QPlainTextEdit& list, QPoint point);

/// Puts "Copy number" and "Copy entry" first in menu, for the pointer at point, each greyed
/// where there is nothing to copy; they copy to the clipboard.
void AddCopyItems(QMenu& menu, const QPlainTextEdit& list, QPoint point);

}  // namespace velmorin

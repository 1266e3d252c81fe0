// The result list's menu copies the number under the pointer, as written, and the entry under
// it, beside the toolkit's own items.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBlock>

#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

// The middle of the character at column of line in the list's viewport.
QPoint On(const QPlainTextEdit& list, int line, int column) {
  // The list holds one entry per text block, so line counts entries from 0 and a position in the
  // document is the block's start plus the column.
  const QTextBlock block = list.document()->findBlockByNumber(line);
  QTextCursor at(block);
  at.setPosition(block.position() + column);
  // A cursor's rectangle is the caret before its character, so the carets at column and column + 1
  // bracket the character and their mean x falls inside it. Column must therefore be short of the
  // line's end.
  const QRect left = list.cursorRect(at);
  at.setPosition(block.position() + column + 1);
  const QRect right = list.cursorRect(at);
  return {(left.left() + right.left()) / 2, left.center().y()};
}

// Looks items up by object name, not by their shown text; null when the menu has no such item.
QAction* Item(const QMenu& menu, const char* name) {
  for (QAction* action : menu.actions()) {
    if (action->objectName() == QLatin1String(name)) return action;
  }
  return nullptr;
}

TEST_F(WindowTest, TheListsMenuCopiesTheNumberAndTheEntryUnderThePointer) {
  Store(StoredUtf8({"8-371-312-71-24 241-11-22 НОРБОЕВ АЗИЗ", "145-12-09 НОРБОЕВА"}));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("норбоев"));
  PressEnter();
  ASSERT_EQ(Shown().size(), 2);
  const QString first = QStringLiteral("8-371-312-71-24 241-11-22 НОРБОЕВ АЗИЗ");
  const QRect lastLine = window.mText.cursorRect(QTextCursor(window.mText.document()->lastBlock()));
  // In the first entry columns 0 to 14 are the first number, 15 the space, 16 to 24 the second
  // number, and the words start at 26.
  const struct {
    const char* where;
    QPoint point;
    const char* number;  // empty: Copy number greyed
    QString entry;       // empty: Copy entry greyed
  } cases[] = {
      {"on the first digit", On(window.mText, 0, 0), "8-371-312-71-24", first},
      {"on a hyphen inside", On(window.mText, 0, 5), "8-371-312-71-24", first},
      {"on the last digit", On(window.mText, 0, 14), "8-371-312-71-24", first},
      {"between two numbers", On(window.mText, 0, 15), "", first},
      {"on the second number", On(window.mText, 0, 18), "241-11-22", first},
      {"on a word", On(window.mText, 0, 28), "", first},
      {"past the line's end", QPoint(window.mText.viewport()->width() - 4, On(window.mText, 0, 0).y()), "", first},
      {"on the next line's number", On(window.mText, 1, 3), "145-12-09", QStringLiteral("145-12-09 НОРБОЕВА")},
      {"past the last line's end", QPoint(window.mText.viewport()->width() - 4, lastLine.center().y()), "",
       QStringLiteral("145-12-09 НОРБОЕВА")},
      {"below the last line", QPoint(5, lastLine.bottom() + 30), "", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // The menu is built anew for each point, because what its items copy and whether they are
    // enabled depend on the point. The caller owns it.
    const std::unique_ptr<QMenu> menu(window.mText.Menu(c.point));
    QAction* number = Item(*menu, "copy-number");
    QAction* entry = Item(*menu, "copy-entry");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("Ракамни нусхалаш"));
    EXPECT_EQ(entry->text(), QStringLiteral("Ёзувни нусхалаш"));
    // The toolkit's items stay, after the list's own.
    for (const char* standard : {"edit-undo", "edit-copy", "select-all"}) EXPECT_NE(Item(*menu, standard), nullptr);
    // Index 0 puts the list's own item ahead of the toolkit's.
    EXPECT_EQ(menu->actions().indexOf(number), 0);
    EXPECT_EQ(number->isEnabled(), *c.number != '\0');
    EXPECT_EQ(entry->isEnabled(), !c.entry.isEmpty());
    // A known text goes in first, so that a greyed item which copied something, even an empty
    // string, would be noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    number->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), *c.number != '\0' ? QString::fromUtf8(c.number) : "before");
    // The clipboard is not reset between the two items. The one point with no entry has no number
    // either, so "before" must have survived both triggers.
    entry->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), !c.entry.isEmpty() ? c.entry : "before");
  }
}

}  // namespace
}  // namespace velmorin::testing

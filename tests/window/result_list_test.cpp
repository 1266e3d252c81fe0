// The result list: undo takes back the user's edits and never the program's lines, also while
// lines arrive; a triple-click selects one entry, which copies without a line break; wrapped
// entries hang indented.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include "tests/window/fixture.h"
#include "window/list/hanging_layout.h"
#include "window/list/number_select.h"
#include "window/search/result_feed.h"
#include "window/list/result_list.h"

namespace velmorin::testing {
namespace {

const std::vector<const char*> Entries = {
    "234-56-78 НОРБОЕВ АЗИЗ АМИР ТЕМУР 12-4",
    "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3",
    "236-11-45 НОРБОЕВА АЗИЗА ЧИЛОНЗОР 45-12",
};

void Undo(QWidget& list) { QTest::keyClick(&list, Qt::Key_Z, Qt::ControlModifier); }

TEST_F(WindowTest, UndoTakesBackTheUsersEditsAndNeverTheFoundEntries) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("норбоев"));
  PressEnter();
  const QStringList found = Shown();
  ASSERT_EQ(found.size(), 2);
  window.mText.setFocus();
  Undo(window.mText);
  EXPECT_EQ(Shown(), found) << "undo right after a search";

  // The user's edits: typing at the end of the first line, then deleting the second line.
  QTextCursor cursor(window.mText.document()->firstBlock());
  cursor.movePosition(QTextCursor::EndOfBlock);
  window.mText.setTextCursor(cursor);
  QTest::keyClicks(&window.mText, " tel");
  QTextCursor second(window.mText.document()->findBlockByNumber(1));
  second.select(QTextCursor::BlockUnderCursor);
  window.mText.setTextCursor(second);
  QTest::keyClick(&window.mText, Qt::Key_Delete);
  EXPECT_EQ(Shown(), QStringList{found[0] + " tel"});
  Undo(window.mText);
  EXPECT_EQ(Shown(), (QStringList{found[0] + " tel", found[1]}));
  Undo(window.mText);
  EXPECT_EQ(Shown(), found) << "the typing is one step";
  Undo(window.mText);
  EXPECT_EQ(Shown(), found) << "nothing more to undo";
  QTest::keyClick(&window.mText, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Shown(), (QStringList{found[0] + " tel", found[1]}));
  EXPECT_FALSE(window.mText.isReadOnly());

  // A new search: nothing of the old list is left to undo or redo.
  window.mText.setTextCursor(cursor);
  QTest::keyClicks(&window.mText, "x");
  PressEnter();
  window.mText.setFocus();
  EXPECT_FALSE(window.mText.CanUndo());
  EXPECT_FALSE(window.mText.CanRedo());
  Undo(window.mText);
  EXPECT_EQ(Shown(), found);
}

// The user edits at random places, the end included, while the program adds lines: undoing
// every edit leaves exactly the program's lines, and redoing them all gives the edited text.
TEST(ResultListUndo, EditsWhileLinesArriveUndoToTheProgramsLines) {
  std::mt19937 random(20);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    ResultList list;
    QStringList program;
    bool typedFirst = false;
    ResultFeed feed(list);
    for (int step = 0; step < 40; ++step) {
      QTextDocument& document = *list.document();
      const int end = document.characterCount() - 1;
      switch (random() % 4) {
        case 0: {  // the program's lines
          if (program.isEmpty()) typedFirst = !document.isEmpty();
          const int lines = 1 + static_cast<int>(random() % 3);
          for (int i = 0; i < lines; ++i) {
            const std::string line = "L" + std::to_string(program.size());
            program << QString::fromStdString(line);
            feed.Record({line});
          }
          feed.Take();
          break;
        }
        case 1: {  // typing, a line break now and then
          QTextCursor at(&document);
          at.setPosition(static_cast<int>(random() % (end + 1)));
          const int keys = 1 + static_cast<int>(random() % 4);
          for (int i = 0; i < keys; ++i) at.insertText(random() % 5 == 0 ? QStringLiteral("\n") : QStringLiteral("u"));
          break;
        }
        default: {  // deleting or replacing a piece
          if (end == 0) break;
          QTextCursor at(&document);
          const int from = static_cast<int>(random() % end);
          at.setPosition(from);
          at.setPosition(std::min(end, from + 1 + static_cast<int>(random() % 6)), QTextCursor::KeepAnchor);
          at.insertText(random() % 2 == 0 ? QString() : QStringLiteral("r"));
          break;
        }
      }
    }
    feed.Finish();
    const QString edited = list.toPlainText();
    while (list.CanUndo()) list.Undo();
    // The program's first line begins a new line when the user had typed into the empty list.
    ASSERT_EQ(list.toPlainText(), (typedFirst ? QStringLiteral("\n") : QString()) + program.join(QChar('\n')));
    while (list.CanRedo()) list.Redo();
    ASSERT_EQ(list.toPlainText(), edited);
  }
}

// A triple-click selects the entry, wherever it lands, also right after a double-click on a
// number has taken the click before it. One selected line copies as that line alone.
TEST_F(WindowTest, TripleClickSelectsTheEntryWhichCopiesWithoutALineBreak) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("азиз"));
  PressEnter();
  const QStringList found = Shown();
  ASSERT_EQ(found.size(), 2);
  const struct {
    int line;
    int pos;
    const char* what;
  } cases[] = {
      {0, 4, "the number"},
      {0, 0, "the number's start"},
      {0, 12, "a word"},
      {1, 35, "the number at the end"},
      {1, 10, "a word of the last line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QTextBlock block = window.mText.document()->findBlockByNumber(c.line);
    QTextCursor at(block);
    at.setPosition(block.position() + c.pos);
    const QPoint place = window.mText.cursorRect(at).center() + QPoint(2, 0);
    QWidget* viewport = window.mText.viewport();
    // The events of a triple-click as a mouse sends them.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, place);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, place);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, place);
    EXPECT_EQ(window.mText.textCursor().selectedText(), found[c.line]);
    QApplication::clipboard()->clear();
    window.mText.copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), found[c.line]);
    ASSERT_TRUE(copied->hasHtml());
    EXPECT_EQ(copied->html().count(QStringLiteral("<p")), 1) << copied->html().toStdString();
    EXPECT_TRUE(copied->html().contains(found[c.line].section(' ', 1, 1)));
    // A click later is a click again: it puts the cursor, and selects nothing.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, place);
    EXPECT_FALSE(window.mText.textCursor().hasSelection()) << window.mText.textCursor().selectedText().toStdString();
  }
}

TEST(ResultListIndent, WrappedEntriesIndentTheirContinuationLines) {
  ResultList list;
  list.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  list.resize(160, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  {
    ResultFeed feed(list);
    feed.Record({"234-56-78 NORBOEV AZIZ AMIR TEMUR KOCHASI 12-4 TOSHKENT SHAHRI"});
    feed.Record({"145-12-09 SHORT"});
    feed.Finish();
  }
  QApplication::processEvents();
  const auto* layout = dynamic_cast<const HangingLayout*>(list.document()->documentLayout());
  ASSERT_NE(layout, nullptr);
  const qreal indent = layout->Indent();
  ASSERT_GT(indent, 0);
  const auto left = [&list](int block, int pos) {
    QTextCursor at(list.document()->findBlockByNumber(block));
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, pos);
    return list.cursorRect(at).left();
  };
  for (const int width : {160, 220, 600}) {
    SCOPED_TRACE(width);
    list.resize(width, 300);
    QApplication::processEvents();
    list.viewport()->repaint();
    const QTextBlock wrapped = list.document()->firstBlock();
    const QTextLayout& lines = *wrapped.layout();
    const int edge = left(1, 0);  // where every entry starts
    EXPECT_EQ(left(0, 0), edge);
    if (width == 600) {
      EXPECT_EQ(lines.lineCount(), 1) << "wide enough for the whole entry";
      continue;
    }
    ASSERT_GT(lines.lineCount(), 1);
    int shown = 0;
    for (int i = 0; i < lines.lineCount(); ++i) {
      const QTextLine line = lines.lineAt(i);
      shown += line.textLength();
      if (i > 0) {
        EXPECT_EQ(left(0, line.textStart()), edge + qRound(indent)) << "line " << i;
      }
      EXPECT_LE(line.x() + line.naturalTextWidth(), list.viewport()->width()) << "line " << i << " passes the edge";
    }
    EXPECT_EQ(shown, wrapped.length() - 1) << "every character on a line";
    EXPECT_EQ(wrapped.lineCount(), lines.lineCount()) << "the scroll range counts the lines shown";
  }
}

}  // namespace
}  // namespace velmorin::testing

// The keys that lead back to the query field, and Up and Down in it, on the window itself.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

struct FieldKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const FieldKey& k, std::ostream* out) { *out << k.name; }

// WindowTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class KeysToTheField : public WindowTest, public ::testing::WithParamInterface<FieldKey> {};

TEST_P(KeysToTheField, FocusTheFieldAndSelectItsTextFromEachControl) {
  TVelmorinTel& window = Open();
  // Qt reports a focus widget only while one of the application's windows is active, so the focus
  // checks below depend on this wait.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.mText.setPlainText(QStringLiteral("234-56-78 НОРБОЕВ АЗИЗ"));
  window.eSearch.setText(QStringLiteral("норбоев азиз"));
  // The field itself is among the starting points: the key has to select its text even where the
  // focus need not move.
  for (QWidget* from : {static_cast<QWidget*>(&window.mText), static_cast<QWidget*>(&window.bSearch),
                        static_cast<QWidget*>(&window.eSearch)}) {
    SCOPED_TRACE("from " + from->objectName().toStdString());
    from->setFocus(Qt::OtherFocusReason);
    // Each pass leaves the whole text selected. Clearing that here keeps the next pass from
    // succeeding on the last one's selection.
    window.eSearch.setCursorPosition(3);  // no selection, the cursor inside
    ASSERT_EQ(QApplication::focusWidget(), from);
    QTest::keyClick(from, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(QApplication::focusWidget(), &window.eSearch);
    EXPECT_EQ(window.eSearch.selectedText(), QStringLiteral("норбоев азиз"));
    EXPECT_EQ(window.eSearch.text(), QStringLiteral("норбоев азиз"));
    EXPECT_EQ(window.mText.toPlainText(), QStringLiteral("234-56-78 НОРБОЕВ АЗИЗ")) << "the key reached the list";
  }
  EXPECT_EQ(window.SearchesStarted(), 0U);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores: "CtrlF", not "Ctrl+F".
INSTANTIATE_TEST_SUITE_P(Keys, KeysToTheField,
                         ::testing::Values(FieldKey{"CtrlF", Qt::Key_F, Qt::ControlModifier},
                                           FieldKey{"CtrlL", Qt::Key_L, Qt::ControlModifier},
                                           FieldKey{"F6", Qt::Key_F6, Qt::NoModifier}),
                         [](const ::testing::TestParamInfo<FieldKey>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, UpAndDownRecallTheQueriesSearchedWithoutSearchingThem) {
  Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ", "145-12-09 КОДИРОВ ЖАХОНГИР"}));
  TVelmorinTel& window = Open();
  window.SetTypingPause(std::chrono::hours(1));  // only Enter searches, but for the one pause below
  Type(QStringLiteral("норбоев"));
  PressEnter();
  // The button searches as Enter does, and a typing pause as well.
  Type(QStringLiteral("кодиров"));
  QTest::mouseClick(&window.bSearch, Qt::LeftButton);
  WaitForSearch();
  // The pause is cut to a millisecond so that this query is searched by typing alone. The third
  // start is awaited first, then its end.
  window.SetTypingPause(std::chrono::milliseconds(1));
  Type(QStringLiteral("азиз"));
  QTRY_COMPARE_WITH_TIMEOUT(window.SearchesStarted(), 3U, 60000);
  WaitForSearch();
  // Back to an hour before the next typing, or "жа" would be searched too and would no longer be
  // an unsearched draft.
  window.SetTypingPause(std::chrono::hours(1));
  Type(QStringLiteral("жа"));
  const std::uint64_t searches = window.SearchesStarted();

  // Three queries were searched, so the third Up reaches the oldest and the fourth stays there.
  // Going down, the third Down passes the newest and brings back the draft "жа", and the fourth
  // changes nothing.
  const struct {
    Qt::Key key;
    const char* field;
  } keys[] = {{Qt::Key_Up, "азиз"},      {Qt::Key_Up, "кодиров"}, {Qt::Key_Up, "норбоев"}, {Qt::Key_Up, "норбоев"},
              {Qt::Key_Down, "кодиров"}, {Qt::Key_Down, "азиз"},  {Qt::Key_Down, "жа"},    {Qt::Key_Down, "жа"}};
  int n = 0;
  for (const auto& [key, field] : keys) {
    QTest::keyClick(&window.eSearch, key);
    EXPECT_EQ(window.eSearch.text(), QString::fromUtf8(field)) << "after key " << ++n;
    EXPECT_EQ(window.eSearch.cursorPosition(), window.eSearch.text().size());
  }
  // Lets a search that a recall may have queued start before the counts are compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.SearchesStarted(), searches) << "a recalled query was searched without Enter";
  // Enter searches the recalled query, which becomes the newest.
  QTest::keyClick(&window.eSearch, Qt::Key_Up);
  // The walk ended on the draft, so two Ups lead past "азиз" to "кодиров".
  QTest::keyClick(&window.eSearch, Qt::Key_Up);
  PressEnter();
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("145-12-09 КОДИРОВ ЖАХОНГИР")});
  // "кодиров" stands twice: searching it again appends it and leaves its earlier place alone. The
  // draft "жа" was never searched and is absent.
  EXPECT_EQ(QStringList(window.History().Queries().begin(), window.History().Queries().end()),
            (QStringList{QStringLiteral("норбоев"), QStringLiteral("кодиров"), QStringLiteral("азиз"),
                         QStringLiteral("кодиров")}));
}

TEST_F(WindowTest, UpAndDownWithAModifierAreLeftToTheField) {
  TVelmorinTel& window = Open();
  window.SetTypingPause(std::chrono::hours(1));
  Type(QStringLiteral("норбоев"));
  PressEnter();
  Type(QStringLiteral("аз"));
  // A query has been searched by now, so a plain Up would put "норбоев" in the field. The text
  // staying "аз" shows that Shift+Up recalls nothing; with an empty history the check would prove
  // little.
  QTest::keyClick(&window.eSearch, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(window.eSearch.text(), QStringLiteral("аз"));
}

}  // namespace
}  // namespace velmorin::testing

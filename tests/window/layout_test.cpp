// The window's layout, captions and keyboard, and a screenshot for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "tests/window/fixture.h"
#include "window/toolkit/application.h"
#include "window/status/outcome.h"
#include "window/search/result_feed.h"

namespace velmorin::testing {
namespace {

// Opens the window on a test fixture and checks its geometry in pixels, its resizing, the Tab
// order, the look of focused controls and the keys in the list. Other tests fill the list by a
// search or through a ResultFeed and save pictures to VELMORIN_SHOT_DIR, where only the saving and
// a few texts are checked and the look is left to a person. The last test runs the application's
// message loop without the fixture. Posted events are delivered after a resize before positions
// are read, and focus is examined only once the window is active.
TEST_F(WindowTest, CaptionsAndDesignedGeometry) {
  TVelmorinTel& window = Open();
  EXPECT_EQ(window.objectName(), QStringLiteral("VelmorinTel"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel"));
  EXPECT_EQ(window.Label1.text(), QStringLiteral("Телефон ракамини ёки фамилияни ёки адресни киритинг"));
  EXPECT_EQ(window.bSearch.text(), QStringLiteral("Кидириш"));
  EXPECT_EQ(window.size(), QSize(403, 193));
  EXPECT_EQ(window.Panel1.geometry(), QRect(0, 0, 403, 81));
  EXPECT_EQ(window.eSearch.geometry(), QRect(8, 32, 257, 21));
  // The designed width, or the caption's where the font needs more.
  EXPECT_EQ(window.bSearch.pos(), QPoint(272, 32));
  EXPECT_EQ(window.bSearch.height(), 23);
  // The Open control: square, right of the button, inside the designed width.
  EXPECT_EQ(window.bOpen.geometry(), QRect(window.bSearch.geometry().right() + 5, 32, 23, 23));
  // Leaves the same margin of 8 as the field has on the left. QRect::right() is the last column
  // inside: a button of 57 ends at 328, so Open spans 333 to 355, and the caption can widen the
  // button by 40 pixels before the limit of 395.
  EXPECT_LE(window.bOpen.geometry().right(), 403 - 8);
  EXPECT_GE(window.bSearch.width(), 57);
  EXPECT_GT(window.bSearch.width(), window.bSearch.fontMetrics().horizontalAdvance(window.bSearch.text()));
  EXPECT_EQ(window.Label1.pos(), QPoint(8, 16));
  // Starts right below the panel and fills the window: 81 + 112 = 193.
  EXPECT_EQ(window.mText.geometry(), QRect(0, 81, 403, 112));
  EXPECT_EQ(window.font().pixelSize(), 11);
  EXPECT_TRUE(window.eSearch.text().isEmpty());
  EXPECT_TRUE(window.mText.document()->isEmpty());
  EXPECT_EQ(window.Label1.buddy(), &window.eSearch);
}

TEST_F(WindowTest, LabelShowsItsWholeText) {
  TVelmorinTel& window = Open();
  EXPECT_GE(window.Label1.width(), window.Label1.sizeHint().width());
  EXPECT_GE(window.Label1.height(), window.Label1.sizeHint().height());
  EXPECT_LE(window.Label1.geometry().right(), window.Panel1.width());
}

TEST_F(WindowTest, ResizingKeepsThePanelHeightAndTheListFillsTheRest) {
  TVelmorinTel& window = Open();
  // The last two sizes are small in one or both directions, so that the minimum may come into
  // play.
  for (const QSize size : {QSize(800, 600), QSize(403, 193), QSize(300, 120), QSize(1200, 90)}) {
    // The leading colons are needed: inside velmorin::testing a plain testing would name this
    // namespace and not GoogleTest's.
    SCOPED_TRACE(::testing::PrintToString(size.width()) + "x" + ::testing::PrintToString(size.height()));
    window.resize(size);
    QCoreApplication::sendPostedEvents();
    const QSize got = window.size();  // the toolkit may hold a minimum size
    EXPECT_EQ(window.Panel1.geometry(), QRect(0, 0, got.width(), 81));
    // At 800 by 600 the list is 519 high; the panel takes none of the added height.
    EXPECT_EQ(window.mText.geometry(), QRect(0, 81, got.width(), got.height() - 81));
  }
}

TEST_F(WindowTest, MinimumSizeKeepsTheQueryControlsWholeAndTwoResultLines) {
  TVelmorinTel& window = Open();
  EXPECT_EQ(window.size(), QSize(403, 193)) << "the designed start";
  // Far below the minimum on purpose, so the size that results is the minimum itself.
  window.resize(10, 10);
  QCoreApplication::sendPostedEvents();
  const QSize smallest = window.size();
  EXPECT_EQ(smallest, window.minimumSize());
  EXPECT_LT(smallest.width(), 403);
  EXPECT_LT(smallest.height(), 193);
  // The casts give the list one element type, which cannot be deduced from four different widget
  // classes.
  for (const QWidget* control :
       {static_cast<const QWidget*>(&window.Label1), static_cast<const QWidget*>(&window.eSearch),
        static_cast<const QWidget*>(&window.bSearch), static_cast<const QWidget*>(&window.bOpen)}) {
    SCOPED_TRACE(control->objectName().toStdString());
    // The last column inside a panel is its width minus one, since right() and bottom() count
    // inclusively.
    EXPECT_LE(control->geometry().right(), window.Panel1.width() - 1);
    EXPECT_LE(control->geometry().bottom(), window.Panel1.height() - 1);
    // The label must keep room for its whole text and Open its square of 23; the field and the
    // button may shrink to 57 but no further.
    EXPECT_GE(control->width(), control == &window.Label1  ? control->sizeHint().width()
                                : control == &window.bOpen ? 23
                                                           : 57);
  }
  EXPECT_EQ(window.Panel1.height(), 81);
  // The document margin counts twice, above and below the two lines.
  EXPECT_GE(window.mText.viewport()->height(), 2 * window.mText.fontMetrics().lineSpacing() +
                                                   2 * static_cast<int>(window.mText.document()->documentMargin()));
  EXPECT_GE(window.lStatus.width(), 0);
}

TEST_F(WindowTest, FocusStartsInTheFieldAndTabGoesRound) {
  TVelmorinTel& window = Open();
  QApplication::setActiveWindow(&window);
  // focusWidget() gives null until the window is active, so the checks cannot start earlier.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QApplication::focusWidget(), &window.eSearch);
  // The field stands at both ends to prove that the round closes. The step before the last shows
  // that Tab leaves the list instead of typing a tab into it.
  const QWidget* order[] = {&window.eSearch, &window.bSearch, &window.bOpen, &window.mText, &window.eSearch};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after Tab number " << i;
  }
}

TEST_F(WindowTest, EachControlLooksDifferentWithTheFocus) {
  TVelmorinTel& window = Open();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* controls[] = {&window.eSearch, &window.bSearch, &window.bOpen, &window.mText};
  for (QWidget* control : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    // The focus needs somewhere else to go: the list serves for the other controls, the field for
    // the list itself.
    QWidget* other = control == &window.mText ? static_cast<QWidget*>(&window.eSearch) : &window.mText;
    // Taken away before the first picture, so the two images differ by the focus and not by what
    // an earlier pass left behind.
    other->setFocus(Qt::TabFocusReason);
    const QImage without = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control);
    EXPECT_NE(control->grab().toImage(), without) << "the focus does not show";
  }
}

TEST_F(WindowTest, EnterInTheListIsANewLineAndEscapeKeepsTheWindow) {
  TVelmorinTel& window = Open();
  // A query stands in the field so that a search started by mistake would not be passed over as
  // blank.
  window.eSearch.setText(QStringLiteral("azz"));
  window.mText.setFocus();
  QTest::keyClicks(&window.mText, "ab");
  QTest::keyClick(&window.mText, Qt::Key_Return);
  QTest::keyClicks(&window.mText, "cd");
  EXPECT_EQ(window.mText.toPlainText(), QStringLiteral("ab\ncd"));
  EXPECT_TRUE(errors_.empty()) << "Enter in the list searched";
  for (QWidget* w : {static_cast<QWidget*>(&window.mText), static_cast<QWidget*>(&window.eSearch)}) {
    QTest::keyClick(w, Qt::Key_Escape);
  }
  // Lets a close that was only queued take effect before visibility is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, ScreenshotAfterASearch) {
  // More lines than the list can show, so the picture has the scroll bar in use.
  std::vector<std::string> entries;
  for (int i = 0; i < 20; ++i) {
    entries.push_back(
        Cp(("2" + std::to_string(10 + i) + "-56-78 НОРБОЕВ АЗИЗ АМИР ТЕМУР КЎЧАСИ " + std::to_string(i)).c_str()));
  }
  Store(StoredFile(entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("норбоев"));
  PressEnter();
  // Stops here if the search fell short, so that no misleading picture is saved.
  ASSERT_EQ(Shown().size(), 20);
  const QString path = QStringLiteral(VELMORIN_SHOT_DIR "/window.png");
  EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  // A second picture at the smallest size, where the controls are most crowded.
  window.resize(window.minimumSize());
  QCoreApplication::sendPostedEvents();
  const QString small = QStringLiteral(VELMORIN_SHOT_DIR "/window-small.png");
  EXPECT_TRUE(window.grab().save(small)) << small.toStdString();
}

TEST_F(WindowTest, ScreenshotOfSimilarEntries) {
  // The library's similar search is driven here as it will drive the window's feed.
  TVelmorinTel& window = Open();
  Type(QStringLiteral("йул"));
  {
    // Writes straight into the window's list. The status and the caption are derived from the
    // feed, so they are set inside this block, after Finish and before the feed goes.
    ResultFeed feed(window.mText);
    feed.BeginSimilar();
    for (const char* entry : {"234-56-78 НОРБОЕВ АЗИЗ ЯНГИ ЙЎЛ 12-4", "145-12-09 КОДИРОВ ЖАХОНГИР ИПАК ЙЎЛИ 3",
                              "236-11-45 ТОШЁРОВ ДИЛНОЗА ЙЎЛДОШ 45-12"}) {
      feed.Record({Cp(entry)});
    }
    feed.Record({Cp("290-00-01 ЙЎЛ\nАЗИЗ \x1b[2J")});  // control characters as marks
    feed.Finish();
    window.lStatus.Show(StatusAfter(feed, window.eSearch.text()));
    window.setWindowTitle(CaptionAfter(feed));
  }
  // Three entries from the loop and the one with control characters make 4; the line break inside
  // that one does not count as another entry.
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Ўхшаш ёзувлар: 4. «йул» бўйича ёзув топилмади"));
  const QString path = QStringLiteral(VELMORIN_SHOT_DIR "/window-similar.png");
  EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

TEST(Application, RunEndsWithExitCodeZeroWhenTheWindowCloses) {
  TVelmorinTel window;
  // Queued, so the close happens once Run has started the loop; without it Run would not return.
  QTimer::singleShot(0, &window, [&window] { window.close(); });
  EXPECT_EQ(TApplication::Instance()->Run(window), 0);
}

}  // namespace
}  // namespace velmorin::testing

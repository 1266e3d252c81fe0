// The window's frame: the query field growing with the window, and the place kept between runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "tests/window/fixture.h"
#include "window/app/window_place.h"

namespace velmorin::testing {
namespace {

// The designed row: the field 8..264, the button 7 pixels to its right, 74 pixels of panel
// right of the button at the designed width of 403.
void ExpectRowFor(const TVelmorinTel& window, int width) {
  const int gained = std::max(0, width - 403);
  EXPECT_EQ(window.eSearch.geometry(), QRect(8, 32, 257 + gained, 21));
  EXPECT_EQ(window.bSearch.x(), window.eSearch.geometry().right() + 1 + 7);
  EXPECT_EQ(window.bSearch.y(), 32);
  if (window.bSearch.width() == 57) {
    EXPECT_EQ(window.Panel1.width() - window.bSearch.geometry().right() - 1, 74);
  }
  EXPECT_EQ(window.Label1.pos(), QPoint(8, 16));
}

TEST_F(WindowTest, TheFieldGrowsWithTheWindowAndTheButtonStaysAtItsRight) {
  TVelmorinTel& window = Open();
  for (const int width : {403, 404, 800, 1600, 330}) {
    SCOPED_TRACE("width " + std::to_string(width));
    window.resize(width, 300);
    QCoreApplication::sendPostedEvents();
    ExpectRowFor(window, window.width());
  }
}

TEST_F(WindowTest, TheFieldGrowsInTheMaximizedWindowAndShrinksBack) {
  TVelmorinTel& window = Open();
  window.showMaximized();
  QTRY_VERIFY_WITH_TIMEOUT(window.width() > 403, 5000);
  SCOPED_TRACE("maximized to " + std::to_string(window.width()));
  ExpectRowFor(window, window.width());
  EXPECT_GT(window.eSearch.width(), 257);
  const QString path = QStringLiteral(VELMORIN_SHOT_DIR "/window-maximized.png");
  EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  window.showNormal();
  QTRY_COMPARE_WITH_TIMEOUT(window.width(), 403, 5000);
  ExpectRowFor(window, 403);
}

// Settings in a file of the test's own: the user's are never read or written.
class KeptPlace : public WindowTest {
 protected:
  QSettings settings_{QString::fromStdString(dir_ / "velmorin-tel.conf"), QSettings::IniFormat};
  QRect screen_ = QGuiApplication::primaryScreen()->availableGeometry();

  // A new window, not yet shown, put where the settings say.
  std::unique_ptr<TVelmorinTel> Restored() {
    auto window = std::make_unique<TVelmorinTel>(DirectoryPlaces(file_));
    RestorePlace(*window, settings_);
    return window;
  }
};

TEST_F(KeptPlace, FirstStartIsTheDesignedPlace) {
  const auto window = Restored();
  EXPECT_EQ(window->pos(), QPoint(170, 117));
  EXPECT_EQ(window->size(), QSize(403, 193));
  EXPECT_FALSE(window->isMaximized());
}

TEST_F(KeptPlace, AClosedWindowStartsAgainWhereItWas) {
  {
    TVelmorinTel& window = Open();
    window.setGeometry(QRect(screen_.topLeft() + QPoint(40, 50), QSize(520, 300)));
    QCoreApplication::sendPostedEvents();
    window.close();
    KeepPlace(window, settings_);
  }
  EXPECT_EQ(Restored()->geometry(), QRect(screen_.topLeft() + QPoint(40, 50), QSize(520, 300)));
  // Maximized, it keeps its normal place to go back to.
  TVelmorinTel& window = Open();
  const QRect normal = window.geometry();
  window.showMaximized();
  QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized() && window.width() > 403, 5000);
  window.close();
  KeepPlace(window, settings_);
  const auto again = Restored();
  EXPECT_TRUE(again->isMaximized());
  EXPECT_EQ(again->normalGeometry(), normal);
}

TEST_F(KeptPlace, APlaceNoScreenShowsFallsBackToTheDesignedOne) {
  const QRect s = screen_;
  const struct {
    const char* name;
    QRect kept;
  } cases[] = {
      {"far right and below", QRect(s.right() + 2000, s.bottom() + 2000, 403, 193)},
      {"far left", QRect(s.left() - 3000, s.top() + 100, 403, 193)},
      {"above the screen", QRect(s.left() + 100, s.top() - 400, 403, 193)},
      {"its top strip cut by the screen's top", QRect(s.left() + 100, s.top() - 5, 403, 193)},
      {"only its left 63 pixels on the screen", QRect(s.right() - 62, s.top() + 100, 403, 193)},
      {"only its bottom on the screen", QRect(s.left() + 100, s.bottom() - 10, 403, 193)},
      {"no size", QRect(s.left() + 100, s.top() + 100, 0, 0)},
  };
  for (const auto& [name, kept] : cases) {
    SCOPED_TRACE(name);
    WritePlace(settings_, {kept, false});
    const auto window = Restored();
    EXPECT_EQ(window->pos(), QPoint(170, 117));
    EXPECT_EQ(window->size(), QSize(403, 193));
  }
  // Just reachable: 64 pixels of its top strip on the screen.
  const QRect edge(s.right() - 63, s.top(), 403, 193);
  WritePlace(settings_, {edge, false});
  EXPECT_EQ(Restored()->geometry(), edge);
}

TEST_F(KeptPlace, SomethingElseInTheSettingsIsTheFirstStart) {
  for (const QVariant& value : {QVariant(QStringLiteral("garbage")), QVariant(42), QVariant(QRect())}) {
    SCOPED_TRACE(value.toString().toStdString());
    settings_.setValue("window/geometry", value);
    EXPECT_FALSE(ReadPlace(settings_).has_value());
    EXPECT_EQ(Restored()->pos(), QPoint(170, 117));
  }
}

TEST_F(KeptPlace, APlaceLargerThanTheScreenNowIsCutToIt) {
  WritePlace(settings_, {QRect(screen_.topLeft(), screen_.size() * 3), false});
  const auto window = Restored();
  EXPECT_EQ(window->geometry(), QRect(screen_.topLeft(), screen_.size()));
}

TEST(WindowPlace, ReachableOnEitherOfTwoScreens) {
  // A wide screen and a shorter one to its right, their tops level.
  const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)};
  const struct {
    QRect inner;
    bool reachable;
  } cases[] = {
      {QRect(170, 117, 403, 193), true},     // the designed place
      {QRect(2000, 100, 403, 193), true},    // on the second screen
      {QRect(1900, 100, 403, 193), true},    // across both
      {QRect(2000, 900, 403, 193), false},   // below the shorter screen
      {QRect(1000, 1056, 403, 193), true},   // its top strip just on the first screen
      {QRect(1000, 1057, 403, 193), false},  // a pixel lower
      {QRect(3136, 10, 403, 193), true},     // 64 pixels on the second screen
      {QRect(3137, 10, 403, 193), false},    // 63
      {QRect(3170, 10, 30, 193), true},      // narrower than the grip, all of it shown
      {QRect(-339, 10, 403, 193), true},     // 64 pixels left of the first screen's edge
      {QRect(-340, 10, 403, 193), false},    // 63
  };
  for (const auto& [inner, reachable] : cases) {
    EXPECT_EQ(Reachable(inner, screens), reachable) << inner.x() << "," << inner.y() << " " << inner.width();
  }
  EXPECT_FALSE(Reachable(QRect(170, 117, 403, 193), {}));
}

}  // namespace
}  // namespace velmorin::testing

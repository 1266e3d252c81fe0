// The bound on what one search shows: a broad search shows no more, counts on, and says so.
#include <gtest/gtest.h>

#include <QString>

#include "tests/window/fixture.h"
#include "window/result_feed.h"

namespace velmorin::testing {
namespace {

// count entries of exactly 100 characters, each holding the word "ALL".
std::string HundredCharEntries(std::size_t count, std::size_t& chars) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < count; ++i) {
    std::string entry = "ALL " + std::to_string(i) + " ";
    entry.resize(100, 'Z');
    entries.push_back(entry);
  }
  chars = count * 100;
  return StoredFile(entries);
}

TEST_F(WindowTest, BoundEndsWhatABroadSearchShowsAndItsRealTotalIsSaid) {
  ASSERT_EQ(ShownCharsBound % 100, 0u);
  const std::size_t fits = ShownCharsBound / 100;
  const QString notice = QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг.");
  const struct {
    std::size_t entries;
    bool cut;
  } cases[] = {{fits - 1, false}, {fits, false}, {fits + 1, true}, {fits + 500, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    std::size_t chars = 0;
    Store(HundredCharEntries(c.entries, chars));
    TVelmorinTel& window = Open();
    Type(QStringLiteral("all"));
    PressEnter();
    const QStringList shown = Shown();
    const std::size_t entries = std::min(c.entries, fits);
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), entries + (c.cut ? 1 : 0));
    EXPECT_EQ(shown.back() == notice, c.cut);
    EXPECT_TRUE(shown[entries - 1].startsWith(QStringLiteral("ALL %1 ").arg(entries - 1)));
    // Past the bound the search goes on counting: the real total.
    const QString count = QString::number(entries);
    const QString total = QString::number(c.entries);
    EXPECT_EQ(window.windowTitle(), c.cut ? QStringLiteral("Velmorin Tel — кўрсатилди: %2 / %1").arg(total, count)
                                          : QStringLiteral("Velmorin Tel — топилди: %1").arg(count));
    EXPECT_EQ(window.lStatus.Text(),
              c.cut ? QStringLiteral("%1 та ёзувдан %2 таси кўрсатилди; сўровни аниклаштиринг.").arg(total, count)
                    : QStringLiteral("Топилди: %1").arg(count));
    EXPECT_TRUE(window.bSearch.isEnabled());
  }
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

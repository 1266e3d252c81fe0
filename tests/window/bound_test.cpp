// The bound on what one search shows: a broad search shows no more, counts on, and says so;
// one for similar entries too.
#include <gtest/gtest.h>

#include <QString>

#include "tests/window/fixture.h"
#include "window/search/result_feed.h"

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

// Similar entries past the bound are counted on too: the caption and the status line give the
// total the search delivers, as velmorin-find -s --count counts it.
TEST_F(WindowTest, SimilarEntriesPastTheBoundGiveTheirRealTotal) {
  std::vector<std::string> entries;
  std::size_t holding = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool holds = i % 3 != 1;
    holding += holds;
    entries.push_back(Cp(
        ("2" + std::to_string(10 + i % 90) + "-56-78 " + (holds ? "НОРБОЕВ" : "КОДИРОВ") + " АЗИЗ " + std::to_string(i))
            .c_str()));
  }
  const std::string bytes = StoredFile(entries);
  Store(bytes);
  struct Counted final : ResultSink {
    std::size_t exact = 0, similar = 0;
    bool similarNow = false;
    SinkReply Record(const FoundRecord&) override {
      ++(similarNow ? similar : exact);
      return SinkReply::GoOn;
    }
    void BeginSimilar() override { similarNow = true; }
  } counted;
  SearchDirectory("norboev", file_, counted, {.shift = CodecShift});
  ASSERT_EQ(counted.exact, 0u);
  EXPECT_EQ(counted.similar, holding);
  constexpr std::size_t Bound = 5000;  // some 170 entries
  TVelmorinTel& window = Open({}, Bound);
  Type(QStringLiteral("norboev"));
  PressEnter();
  const QStringList shown = Shown();
  ASSERT_GT(shown.size(), 1);
  EXPECT_EQ(shown.back(), QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг."));
  const qsizetype listed = shown.size() - 1;
  EXPECT_LT(static_cast<std::size_t>(listed), holding);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — ўхшаш: %1 / %2").arg(listed).arg(counted.similar));
  EXPECT_EQ(window.lStatus.Text(),
            QStringLiteral("Ўхшаш ёзувлар: %2 та ёзувдан %1 таси кўрсатилди. «norboev» бўйича ёзув топилмади")
                .arg(listed)
                .arg(counted.similar));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

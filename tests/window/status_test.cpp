// The status line after each kind of search, and the view staying on the first entries.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "tests/window/fixture.h"
#include "window/status/outcome.h"
#include "window/search/result_feed.h"

namespace velmorin::testing {
namespace {

// The searches below count on these rows: "норбоев" finds the first and the third, where it is the
// start of НОРБОЕВА, and "кодиров" finds only the second.
const std::vector<const char*> Entries = {
    "234-56-78 НОРБОЕВ АЗИЗ АМИР ТЕМУР 12-4",
    "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3",
    "236-11-45 НОРБОЕВА ДИЛНОЗА ЧИЛОНЗОР 45-12",
};

TEST_F(WindowTest, StatusLineSaysWhatTheSearchFound) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  // The similar cases each miss in their own way: "norboev" is Latin script, "+998 71 145 12 09"
  // ends in the digits of 145-12-09, and "rjlbhjd" is кодиров typed on the Latin keyboard layout
  // (r for к, j for о, l for д).
  const struct {
    const char* query;
    const char* status;
    const char* caption;
  } cases[] = {
      {"норбоев", "Топилди: 2", "Velmorin Tel — топилди: 2"},
      {"кодиров", "Топилди: 1", "Velmorin Tel — топилди: 1"},
      // Nothing exact, and the second pass found nothing either: the status line says both.
      {"йул", "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)", "Velmorin Tel — топилди: 0"},
      // Nothing exact, so the search's second pass finds what was meant.
      {"norboev", "Ўхшаш ёзувлар: 2. «norboev» бўйича ёзув топилмади", "Velmorin Tel — ўхшаш: 2"},
      {"+998 71 145 12 09", "Ўхшаш ёзувлар: 1. «+998 71 145 12 09» бўйича ёзув топилмади", "Velmorin Tel — ўхшаш: 1"},
      {"rjlbhjd", "Ўхшаш ёзувлар: 1. «rjlbhjd» бўйича ёзув топилмади", "Velmorin Tel — ўхшаш: 1"},
      {"   ", "", "Velmorin Tel"},  // nothing searched, so nothing to say
  };
  // One window runs the cases in order, so each one also has to replace the text of the case
  // before it. The blank query comes last and must clear both a status and a caption already on
  // show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    Type(QString::fromUtf8(c.query));
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QString::fromUtf8(c.status));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
  }
}

TEST_F(WindowTest, StatusLineSaysSearchingWhileLinesArriveAndANoteAfterAFailure) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  QStringList seen;
  // The lambda runs inside the signal, so each item is the status as it stood at that very change
  // of the list, not after the search.
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] { seen << window.lStatus.Text(); });
  Type(QStringLiteral("норбоев"));
  PressEnter();
  // The loop below skips the first change, so fewer than two would leave it nothing to check.
  ASSERT_GE(seen.size(), 2);
  for (qsizetype i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], QStringLiteral("Кидирилмокда...")) << i;
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 2"));

  // The query is still in the box, so Enter alone repeats the search, this time with no file to
  // open.
  std::filesystem::remove(file_);
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирув бажарилмади: File not found."))
      << "after the box, the status line keeps a note of the failure";
}

TEST_F(WindowTest, StatusLineSitsInThePanelsFreeRowAndCutsALongText) {
  TVelmorinTel& window = Open();
  const QRect status = window.lStatus.geometry();
  EXPECT_EQ(window.lStatus.parentWidget(), &window.Panel1);
  // The status line must start no higher than the lower edge of both the box and the button,
  // whichever reaches further down.
  EXPECT_GE(status.top(), std::max(window.eSearch.geometry().bottom(), window.bSearch.geometry().bottom()));
  // QRect::bottom() is the last row inside the rectangle, so the panel's last row is its height
  // less one.
  EXPECT_LE(status.bottom(), window.Panel1.height() - 1);
  EXPECT_EQ(status.left(), 8);
  EXPECT_GE(status.height(), window.lStatus.fontMetrics().height());
  const QString longText = QStringLiteral("Ўхшаш ёзувлар: 3. «%1» бўйича ёзув топилмади").arg(QString(200, QChar('x')));
  window.lStatus.Show(longText);
  // Text() gives back the whole message, while text() is what the label draws, cut to its width
  // and ended with an ellipsis (U+2026).
  EXPECT_EQ(window.lStatus.Text(), longText);
  EXPECT_LE(window.lStatus.fontMetrics().horizontalAdvance(window.lStatus.text()), status.width());
  EXPECT_TRUE(window.lStatus.text().endsWith(QChar(0x2026))) << window.lStatus.text().toStdString();
  EXPECT_EQ(window.lStatus.toolTip(), longText);
  // A short text after a cut one must also take away the old tool tip, or it would go on showing
  // the earlier message.
  window.lStatus.Show(QStringLiteral("Топилди: 2"));
  EXPECT_EQ(window.lStatus.text(), QStringLiteral("Топилди: 2"));
  EXPECT_TRUE(window.lStatus.toolTip().isEmpty());
}

// Here the feed is driven as the search drives it: exact entries, or similar ones after
// BeginSimilar, up to the bound or not.
TEST(Outcome, StatusAndCaptionSayWhatWasFound) {
  // A bound of 21 holds just two entries: "ABC YO'L 1" has 10 characters, and two of them with a
  // line break between make 21.
  const struct {
    bool similar;
    std::size_t bound;
    int records;
    const char* status;
    const char* caption;
  } cases[] = {
      {false, ShownCharsBound, 2, "Топилди: 2", "Velmorin Tel — топилди: 2"},
      {false, ShownCharsBound, 0, "Хеч нарса топилмади", "Velmorin Tel — топилди: 0"},
      {false, 21, 5, "5 та ёзувдан 2 таси кўрсатилди; сўровни аниклаштиринг.", "Velmorin Tel — кўрсатилди: 2 / 5"},
      {true, ShownCharsBound, 3, "Ўхшаш ёзувлар: 3. «йул» бўйича ёзув топилмади", "Velmorin Tel — ўхшаш: 3"},
      {true, ShownCharsBound, 0, "Ўхшаш ёзувлар: 0. «йул» бўйича ёзув топилмади", "Velmorin Tel — ўхшаш: 0"},
      {true, 21, 3, "Ўхшаш ёзувлар: 3 та ёзувдан 2 таси кўрсатилди. «йул» бўйича ёзув топилмади",
       "Velmorin Tel — ўхшаш: 2 / 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    QPlainTextEdit list;
    ResultFeed feed(list, {}, c.bound);
    if (c.similar) feed.BeginSimilar();
    // Past the bound the feed answers Count, and the search counts the rest.
    for (int i = 0; i < c.records; ++i) {
      // The record answered with Count is already in the feed's total, so only those after it are
      // added. If the third of five gets that answer, i is 2 and 5 - 2 - 1 = 2 remain; if it is
      // the last, nothing is left to add.
      if (feed.Record({"ABC YO'L 1"}) != SinkReply::Count) continue;
      if (c.records > i + 1) feed.Counted(static_cast<std::uint64_t>(c.records - i - 1));
      break;
    }
    feed.Finish();
    EXPECT_EQ(feed.Similar(), c.similar);
    // The query is passed with spaces around it, and the expected texts quote it without them.
    EXPECT_EQ(StatusAfter(feed, QStringLiteral("  йул ")), QString::fromUtf8(c.status));
    EXPECT_EQ(CaptionAfter(feed), QString::fromUtf8(c.caption));
    // The list holds the entries only (and the bound's notice): the note is in the status line.
    const QStringList lines = list.document()->isEmpty() ? QStringList() : list.toPlainText().split(QChar('\n'));
    // Splitting an empty text would still give one empty line, hence the check for an empty
    // document above. A cut list has one line more: two entries and the notice make three.
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(feed.Lines()) + (feed.Cut() ? 1 : 0));
    if (!lines.isEmpty()) {
      EXPECT_EQ(lines.front(), QStringLiteral("ABC YO'L 1"));
    }
  }
}

TEST(Outcome, TotalsAreGroupedAsTheLocaleGroupsThem) {
  EXPECT_EQ(Grouped(71479, QLocale::c()), QStringLiteral("71479"));
  EXPECT_EQ(Grouped(71479, QLocale(QStringLiteral("ru_RU"))), QStringLiteral("71\u00A0479"));
  EXPECT_EQ(Grouped(1234567, QLocale(QStringLiteral("en_US"))), QStringLiteral("1,234,567"));
  EXPECT_EQ(Grouped(999, QLocale(QStringLiteral("ru_RU"))), QStringLiteral("999"));
}

// The number's first part grows with i, from 210 for the first entry to 23009 for entry 2999, so
// each entry differs and the first can be told by its number.
std::string ManyEntries(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back(Cp(("2" + std::to_string(10 + i) + "-56-78 НОРБОЕВ " + std::to_string(i)).c_str()));
  return StoredFile(entries);
}

TEST_F(WindowTest, ViewStaysOnTheFirstEntriesWhileAndAfterALongSearch) {
  Store(ManyEntries(3000));
  // Blocks and reads of 512 bytes are tiny beside 3000 entries, so the search has to go through
  // the file in many steps.
  TVelmorinTel& window = Open({.blockSize = 512, .readSize = 512});
  QScrollBar& bar = *window.mText.verticalScrollBar();
  std::vector<int> positions;
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] { positions.push_back(bar.value()); });
  Type(QStringLiteral("норбоев"));
  PressEnter();
  ASSERT_EQ(Shown().size(), 3000);
  // Checking each change, not just the end, catches a view that jumps down during the search and
  // comes back afterwards.
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], 0) << "change " << i;
  EXPECT_EQ(bar.value(), 0);
  // The bar of a QPlainTextEdit counts lines, not pixels, so this asks for over 100 lines beyond
  // the first view.
  EXPECT_GT(bar.maximum(), 100) << "the scroll bar shows that more entries follow";
  // This looks at what is drawn in the top left corner, so the check does not rest on the scroll
  // bar's value alone.
  const QTextBlock top = window.mText.cursorForPosition(QPoint(0, 0)).block();
  EXPECT_EQ(top.blockNumber(), 0);
  EXPECT_TRUE(top.text().startsWith(QStringLiteral("210-56-78"))) << top.text().toStdString();

  // The user scrolls: the view stays where the user put it, until the next search.
  QTest::keyClick(&window.mText, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::processEvents();
  const int scrolled = bar.value();
  // Without a real scroll here, the two checks that follow would prove nothing.
  EXPECT_GT(scrolled, bar.maximum() / 2);
  // Another round of events gives a delayed scroll back to the top its chance to happen before the
  // position is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(bar.value(), scrolled);
  PressEnter();
  EXPECT_EQ(bar.value(), 0);
}

}  // namespace
}  // namespace velmorin::testing

// The query's words in bold in every result line, the plain text when copied, whole numbers
// on a double-click, and control characters shown as marks.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include "tests/window/fixture.h"
#include "window/list/line_marks.h"
#include "window/list/number_select.h"
#include "window/search/result_feed.h"
#include "directory/record_spans.h"
#include "directory/query/spans.h"

namespace velmorin::testing {
namespace {

// An exact record's spans (QuerySpans, which the search gives its records).
TEST(QuerySpans, EveryOccurrenceOfEveryWordInTheUpperCasedLine) {
  // A span is a start and a length, counted in characters of the single-byte line. In "234 НОРБОЕВ
  // АЗИЗ" the number takes 0 to 2 and the surname 4 to 10, so the name starts at 12 and gives {12,
  // 4}.
  const struct {
    const char* query;
    const char* line;
    Spans spans;
  } cases[] = {
      {"азиз", "234 НОРБОЕВ АЗИЗ", {{12, 4}}},
      {"норбоев азиз", "АЗИЗ НОРБОЕВ АЗИЗ", {{0, 4}, {5, 7}, {13, 4}}},
      {"  12  ", "12-12 112", {{0, 2}, {3, 2}, {7, 2}}},
      {"аа", "аааа", {{0, 2}, {1, 2}, {2, 2}}},  // overlapping, lower case in the line
      {"ўринов", "Ўринов ўРИНОВ", {{0, 6}, {7, 6}}},
      {"норбоев", "НОРБОЕВА", {{0, 7}}},  // a piece of a longer word, as the search finds it
      {"йул", "ЙЎЛ", {}},
      {"", "ABC", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.line);
    const PreparedQuery query(Cp(c.query));
    Spans got = QuerySpans(query).Of(Cp(c.line), RecordKind::Exact);
    // The order of the spans is not part of what is tested, so they are sorted first. Overlapping
    // ones stay separate here: "аа" in "аааа" gives three spans, and merging them is left to
    // JoinSpans.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.spans);
  }
}

// In a similar entry, what matched: the reading of each word, the whole telephone number.
TEST(QuerySpans, TheReadingThatMatchedAndWholeNumbers) {
  // A number matches by its digits but is marked with its hyphens, so the seven digits of 8985049
  // cover nine characters, and a leading +998 71 changes nothing. The query "nji`hjd" is "тошёров"
  // typed on the Russian keys with the Latin layout on. A word's span covers the part that
  // matched: "йул" marks three of the four letters of "ЙЎЛИ", starting at 29.
  const struct {
    const char* query;
    const char* line;
    Spans spans;
  } cases[] = {
      {"йул", "784-23-72 ЖЎРАВОЕВ АЗИЗ ИПАК ЙЎЛИ 21-81", {{29, 3}}},
      {"Toshyorov", "436-90-89 ТОШЁРОВ РУСТАМ", {{10, 7}}},
      {"nji`hjd", "436-90-89 ТОШЁРОВ РУСТАМ", {{10, 7}}},
      {"8985049", "898-50-49 БАХТХОНОВ НОДИРА", {{0, 9}}},
      {"+998 71 898 50 49", "898-50-49 БАХТХОНОВ НОДИРА", {{0, 9}}},
      {"norboev aziz", "639-79-82 НОРБОЕВ АЗИЗ", {{10, 7}, {18, 4}}},
      {"йул", "ТОШЁРОВ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.line);
    const PreparedQuery query(Cp(c.query));
    // The three kinds that are not Exact must give the same spans, so each case is run with all of
    // them.
    for (const RecordKind kind : {RecordKind::Reading, RecordKind::Typo, RecordKind::Number}) {
      EXPECT_EQ(QuerySpans(query).Of(Cp(c.line), kind), c.spans) << static_cast<int>(kind);
    }
  }
}

TEST(JoinSpans, SortsMergesAndDropsEmptySpans) {
  // Two spans merge when the second starts no later than the first ends: {0, 3} ends at 3 and {2,
  // 4} at 6, which makes {0, 6}. The span {4, 0} covers nothing and is dropped.
  const struct {
    Spans in;
    Spans out;
  } cases[] = {
      {{}, {}},
      {{{5, 2}}, {{5, 2}}},
      {{{5, 2}, {0, 3}}, {{0, 3}, {5, 2}}},
      {{{0, 3}, {2, 4}}, {{0, 6}}},    // overlapping
      {{{0, 3}, {3, 2}}, {{0, 5}}},    // touching
      {{{0, 10}, {2, 3}}, {{0, 10}}},  // inside
      {{{4, 0}, {1, 1}}, {{1, 1}}},
  };
  for (const auto& c : cases) {
    Spans spans = c.in;
    // JoinSpans works in place, so it gets a copy and c.in stays as it was for the failure
    // message.
    JoinSpans(spans);
    EXPECT_EQ(spans, c.out) << ::testing::PrintToString(c.in);
  }
}

// Scrolls list to block and paints it, which puts the kept pieces on the lines in view.
void Look(QPlainTextEdit& list, const QTextBlock& block) {
  // Moving the cursor lets ensureCursorVisible scroll to the block. repaint() paints before it
  // returns, where update() would just queue the painting and the caller would read the formats
  // too early.
  list.setTextCursor(QTextCursor(block));
  list.ensureCursorVisible();
  list.viewport()->repaint();
}

// The characters of block shown in the highlight's format.
std::set<int> Marked(const QTextBlock& block) {
  // Positions are collected in a set, so it does not matter whether a marked stretch is one range
  // or several touching ones.
  std::set<int> marked;
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    EXPECT_EQ(range.format, MarkFormat());
    for (int i = range.start; i < range.start + range.length; ++i) marked.insert(i);
  }
  return marked;
}

// Where the line holds the words, found the toolkit's way rather than the feed's.
std::set<int> Expected(const QString& line, const QStringList& words) {
  // Each search resumes one character after the last hit, not after its end, so overlapping hits
  // count too. For "азиз" in the first of the Entries this gives 18 to 21 and 39 to 42.
  std::set<int> covered;
  const QString upper = line.toUpper();
  for (const QString& word : words) {
    for (qsizetype at = upper.indexOf(word.toUpper()); at >= 0; at = upper.indexOf(word.toUpper(), at + 1)) {
      for (qsizetype i = at; i < at + word.size(); ++i) covered.insert(static_cast<int>(i));
    }
  }
  return covered;
}

// The word "азиз" is in three of the four: twice in the first, inside "АЗИЗА" in the third, in
// lower case in the fourth. The second has none, and tests below rely on that count of three.
const std::vector<const char*> Entries = {
    "234-56-78 НОРБОЕВ АЗИЗ АМИР ТЕМУР 12-4 АЗИЗ",
    "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3",
    "236-11-45 НОРБОЕВА АЗИЗА ЧИЛОНЗОР 45-12",
    "277-45-12 азиз норбоев бобур 7",
};

TEST_F(WindowTest, FormatsCoverTheQueryWordsInEveryLine) {
  // Small blocks and frames: lines reach the list in several batches.
  std::vector<const char*> entries;
  for (int i = 0; i < 50; ++i) entries.insert(entries.end(), Entries.begin(), Entries.end());
  Store(StoredUtf8(entries));
  TVelmorinTel& window = Open({.blockSize = 64, .readSize = 64});
  for (const char* query : {"азиз норбоев", "45", "12-4 азиз"}) {
    SCOPED_TRACE(query);
    Type(QString::fromUtf8(query));
    PressEnter();
    // Words are split at blanks alone, so "12-4" stays one word with its hyphen.
    const QStringList words = QString::fromUtf8(query).split(QChar(' '), Qt::SkipEmptyParts);
    int lines = 0;
    for (QTextBlock block = window.mText.document()->begin(); block.isValid(); block = block.next(), ++lines) {
      // A line gets its formats when it is painted, so each must be scrolled into view before
      // Marked reads it.
      Look(window.mText, block);
      EXPECT_EQ(Marked(block), Expected(block.text(), words)) << block.text().toStdString();
    }
    // An empty document still has one block while Shown() returns no lines, so a search that found
    // nothing fails here with 1 against 0.
    EXPECT_EQ(lines, Shown().size());
    EXPECT_GT(lines, 0);
  }
}

TEST_F(WindowTest, OnlyTheLinesInViewCarryFormatsUntilTheyAreSeen) {
  // 500 lines are far more than the window shows at once, which keeps the last one out of view
  // after the search.
  std::vector<const char*> entries(500, Entries[0]);
  Store(StoredUtf8(entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("азиз"));
  PressEnter();
  QTextDocument& document = *window.mText.document();
  ASSERT_EQ(document.blockCount(), 500);
  EXPECT_FALSE(Marked(document.firstBlock()).empty());
  EXPECT_TRUE(Marked(document.lastBlock()).empty()) << "a line out of view was laid out for its marks";
  // Once scrolled to and painted, the same line must carry the marks it lacked a moment ago.
  Look(window.mText, document.lastBlock());
  EXPECT_EQ(Marked(document.lastBlock()), Expected(document.lastBlock().text(), {QStringLiteral("азиз")}));
}

TEST_F(WindowTest, CopyingGivesThePlainText) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("азиз"));
  PressEnter();
  // The second entry does not hold the word, hence three lines from four entries.
  ASSERT_EQ(Shown().size(), 3);
  window.mText.setFocus();
  window.mText.selectAll();
  window.mText.copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), window.mText.toPlainText());
  // HTML on the clipboard is optional. Where there is some, the bold of the marks must not have
  // come along.
  if (copied->hasHtml()) {
    EXPECT_FALSE(copied->html().contains(QStringLiteral("font-weight"))) << copied->html().toStdString();
  }
}

TEST_F(WindowTest, AnEditedLineLosesItsMarksAndTheOthersKeepTheirs) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("азиз"));
  PressEnter();
  QTextDocument& document = *window.mText.document();
  ASSERT_EQ(document.blockCount(), 3);
  // All three lines are painted and checked for marks first, so that marks missing later can be
  // put down to the edit.
  window.mText.viewport()->repaint();
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(Marked(document.findBlockByNumber(i)).empty()) << i;
  window.mText.setFocus();
  // The cursor stands at the start of the middle line, so the typed "xy" pushes its whole text two
  // places on. In "236-11-45 НОРБОЕВА АЗИЗА" the word would move from 19 to 21, and marks kept at
  // the old places would cover the wrong letters.
  QTextCursor cursor(document.findBlockByNumber(1));
  window.mText.setTextCursor(cursor);
  QTest::keyClicks(&window.mText, "xy");
  EXPECT_TRUE(document.findBlockByNumber(1).text().startsWith(QStringLiteral("xy")));
  EXPECT_FALSE(Marked(document.findBlockByNumber(0)).empty());
  EXPECT_TRUE(Marked(document.findBlockByNumber(1)).empty());
  EXPECT_FALSE(Marked(document.findBlockByNumber(2)).empty());
}

// Spans given by the record's kind, as a search's QuerySpans gives them.
struct FixedSpans final : RecordSpans {
  FixedSpans(Spans exact, Spans similar) : exact(std::move(exact)), similar(std::move(similar)) {}
  // The text is ignored, so the marks a test sees depend on the record's kind alone.
  std::vector<TextSpan> Of(std::string_view, RecordKind kind) const override {
    return kind == RecordKind::Exact ? exact : similar;
  }
  Spans exact, similar;
};

TEST(ResultFeedHighlight, SimilarEntriesUseTheirOwnSpans) {
  QPlainTextEdit list;
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  auto* marks = new LineMarks(list);
  // The similar spans are out of order and touch: {2, 2} and {1, 1} together cover 1 to 3. The
  // object is declared outside the feed's block because the records carry a pointer to it.
  const FixedSpans spans{{{0, 1}}, {{2, 2}, {1, 1}}};
  {
    ResultFeed feed(list, {marks});
    feed.Record({"ABCD", 0, RecordKind::Exact, &spans});
    feed.BeginSimilar();
    feed.Record({"EFGH", 5, RecordKind::Reading, &spans});
    feed.Finish();
  }
  QTextDocument& document = *list.document();
  ASSERT_EQ(document.blockCount(), 2);
  // The feed is finished and gone by now, but the formats appear with the painting.
  list.viewport()->repaint();
  EXPECT_EQ(Marked(document.findBlockByNumber(0)), (std::set<int>{0}));
  EXPECT_EQ(Marked(document.findBlockByNumber(1)), (std::set<int>{1, 2, 3}));
}

// The notice that more entries exist goes after the last entry as a line added, not as an
// edit of that entry: the entry keeps its marks.
TEST(ResultFeedHighlight, TheLastEntryKeepsItsMarksWhenTheBoundCutsTheResult) {
  QPlainTextEdit list;
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  auto* marks = new LineMarks(list);
  const FixedSpans exact{{{0, 1}}, {{0, 1}}};
  {
    // With a bound of 8, the two entries of four letters are listed and the third is answered with
    // Count.
    ResultFeed feed(list, {marks}, 8);
    ASSERT_EQ(feed.Record({"ABCD", 0, RecordKind::Exact, &exact}), SinkReply::GoOn);
    ASSERT_EQ(feed.Record({"EFGH", 5, RecordKind::Exact, &exact}), SinkReply::GoOn);
    ASSERT_EQ(feed.Record({"IJKL", 10, RecordKind::Exact, &exact}), SinkReply::Count);  // counted, not shown
    feed.Finish();
  }
  QTextDocument& document = *list.document();
  // Two entries and the notice make three blocks, and the notice has no marks of its own.
  ASSERT_EQ(document.blockCount(), 3);
  list.viewport()->repaint();
  EXPECT_EQ(Marked(document.findBlockByNumber(0)), (std::set<int>{0}));
  EXPECT_EQ(Marked(document.findBlockByNumber(1)), (std::set<int>{0}));
  EXPECT_TRUE(Marked(document.findBlockByNumber(2)).empty());
}

TEST(NumberSelect, NumberAroundAPosition) {
  // The result is a start and a length, and a position on no number returns itself with length 0.
  // Position 3 is a hyphen between digits, so the number reaches out both ways to 0 to 8. Position
  // 31 is the hyphen after the 7, which leads to the 7 at 30 but is not part of it. Positions
  // before the line or at its end are allowed and find nothing.
  const QString line = QStringLiteral("234-56-78 НОРБОЕВ 12-4 -- А-Б 7-");
  const struct {
    qsizetype pos;
    std::pair<qsizetype, qsizetype> number;
  } cases[] = {
      // clang-format off
      {0, {0, 9}}, {4, {0, 9}}, {3, {0, 9}}, {8, {0, 9}},
      {9, {9, 0}},                        // the blank after it
      {12, {12, 0}},                      // a letter
      {18, {18, 4}}, {21, {18, 4}},
      {23, {23, 0}}, {24, {24, 0}},       // hyphens alone
      {27, {27, 0}}, {28, {28, 0}},       // the hyphen in a word, a letter
      {30, {30, 1}}, {31, {30, 1}},       // a trailing hyphen stays out
      {-1, {-1, 0}}, {line.size(), {line.size(), 0}},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(NumberAt(line, c.pos), c.number) << "at " << c.pos;
}

TEST_F(WindowTest, DoubleClickOnANumberSelectsAllOfIt) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("кодиров"));
  PressEnter();
  ASSERT_EQ(Shown().size(), 1);
  const auto clickAt = [&](int pos) {
    QTextCursor at(window.mText.document());
    at.setPosition(pos);
    // cursorRect() is in the viewport's coordinates, so the click is sent to the viewport and not
    // to the list itself.
    const QRect place = window.mText.cursorRect(at);
    // Just right of the gap before character pos: on that character.
    QTest::mouseDClick(window.mText.viewport(), Qt::LeftButton, Qt::NoModifier, place.center() + QPoint(2, 0));
    return window.mText.textCursor().selectedText();
  };
  EXPECT_EQ(clickAt(4), QStringLiteral("145-12-09"));
  EXPECT_EQ(clickAt(0), QStringLiteral("145-12-09"));
  EXPECT_EQ(clickAt(12), QStringLiteral("КОДИРОВ")) << "a word is selected as before";
}

TEST(ResultFeedControls, ControlCharactersShowAsMarksAndEachEntryIsOneLine) {
  // A picture is U+2400 plus the code, so a line feed, 0x0A, shows as U+240A; delete, 0x7F, has
  // U+2421. The caret form flips bit 0x40 of the code, which turns 0x0A into J, 0x1B into [ and
  // 0x7F into a question mark. The case with a zero byte gives its length, since the literal would
  // otherwise end there. Byte 0x98 has no character in code page 1251 and shows as U+FFFD in both
  // forms.
  const struct {
    std::string line;
    QString pictures;
    QString carets;
  } cases[] = {
      {"A\nB", QStringLiteral("A\u240AB"), QStringLiteral("A^JB")},
      {"A\rB\x1b[2J", QStringLiteral("A\u240DB\u241B[2J"), QStringLiteral("A^MB^[[2J")},
      {"A\tB", QStringLiteral("A\tB"), QStringLiteral("A\tB")},  // a tab is a blank
      {std::string("A\x00\x01\x1f\x7f", 5), QStringLiteral("A\u2400\u2401\u241F\u2421"), QStringLiteral("A^@^A^_^?")},
      {"^ \x98", QStringLiteral("^ \uFFFD"), QStringLiteral("^ \uFFFD")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownLine(c.line, ControlMarks::Pictures), c.pictures) << c.line;
    EXPECT_EQ(ShownLine(c.line, ControlMarks::Carets), c.carets) << c.line;
  }

  QPlainTextEdit list;
  {
    // No marks are passed to this feed, so it is the text of the lines alone that is tested.
    ResultFeed feed(list);
    feed.Record({"A\nB 1"});
    feed.Record({"C\r\nD 2"});
    feed.Finish();
  }
  // The line breaks inside the entries must not start new blocks; the carriage return and line
  // feed of the second each get a mark of their own.
  EXPECT_EQ(list.document()->blockCount(), 2);
  // Which form the list uses depends on its font, so the expected text is chosen by the same call
  // and the test holds with either.
  const ControlMarks marks = MarksFor(list.font());
  EXPECT_EQ(list.toPlainText(), marks == ControlMarks::Pictures ? QStringLiteral("A\u240AB 1\nC\u240D\u240AD 2")
                                                                : QStringLiteral("A^JB 1\nC^M^JD 2"));
}

}  // namespace
}  // namespace velmorin::testing

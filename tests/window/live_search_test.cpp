// The search on its own thread: lines while it runs, a new search stopping the old one with
// no stale line, Escape, closing, the button on every way out, and the typing pause.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include "tests/window/fixture.h"
#include "tests/window/slow_source.h"
#include "window/toolkit/application.h"

namespace velmorin::testing {
namespace {

const char* const Names[] = {"АЗИЗ", "ДИЛНОЗА", "ХАСАН", "ЖАХОНГИР", "АМИР"};

// count entries, each holding НОРБОЕВ; every fifth holds АЗИЗ.
std::string Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(
        Cp(("2" + std::to_string(10 + i % 90) + "-56-78 НОРБОЕВ " + Names[i % 5] + " " + std::to_string(i)).c_str()));
  }
  return StoredFile(entries);
}

// Small reads, so that a search of a small file takes many.
constexpr std::size_t Piece = 64;
const SearchOptions Small{.blockSize = Piece, .readSize = Piece};

// The reads of an unhindered search of bytes for НОРБОЕВ.
int ReadsOf(const std::string& bytes) {
  SourceLog log;
  SlowSource source(bytes, Piece, {}, &log);
  SearchSource(Cp("НОРБОЕВ"), source, "slow", RecordSink([](std::string_view) { return SinkReply::GoOn; }), Small);
  return log.reads;
}

// Runs the event loop for ms milliseconds, a millisecond at a time, so timers fire on time.
void Spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QTest::qWait(1);
}

class LiveSearchTest : public WindowTest {
 protected:
  // Starts the search of query with Enter and does not wait for it.
  void Start(const QString& query) {
    Type(query);
    QTest::keyClick(&window_->eSearch, Qt::Key_Return);
  }
  void Escape(QWidget& where) { QTest::keyClick(&where, Qt::Key_Escape); }
  QString Stopped(qsizetype lines) const { return QStringLiteral("Кидирув тўхтатилди, топилди: %1").arg(lines); }
};

TEST_F(LiveSearchTest, LinesAppearWhileTheSearchRunsAndTheButtonIsOffExactlyThen) {
  const std::string bytes = Entries(40);
  const int reads = ReadsOf(bytes);
  ASSERT_GT(reads, 10);
  Gate gate;
  TVelmorinTel& window = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int, int read) {
                                  if (read == reads - 3) gate.Hold();
                                }));
  EXPECT_TRUE(window.bSearch.isEnabled());
  Start(QStringLiteral("норбоев"));
  EXPECT_TRUE(window.Searching());
  EXPECT_FALSE(window.bSearch.isEnabled());
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирилмокда..."));
  // The search waits at a read, and what it found before is on screen.
  ASSERT_TRUE(WaitUntil([&] { return gate.Reached() && !Shown().isEmpty(); }));
  const QStringList all = Expected(QStringLiteral("норбоев"), bytes);
  EXPECT_EQ(Shown(), all.mid(0, Shown().size()));
  EXPECT_LT(Shown().size(), all.size());
  EXPECT_TRUE(window.Searching());
  EXPECT_FALSE(window.bSearch.isEnabled());
  // The window takes input meanwhile (a key that edits the field would stop the search).
  QTest::keyClick(&window.eSearch, Qt::Key_Home);
  EXPECT_EQ(window.eSearch.cursorPosition(), 0);
  window.resize(window.width() + 20, window.height() + 20);
  gate.Open();
  WaitForSearch();
  EXPECT_EQ(Shown(), all);
  EXPECT_TRUE(window.bSearch.isEnabled());
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 40"));
}

// The older search is held at each of its reads in turn while a newer one starts: not one of
// its lines may reach the list after that, whether found before the hold or after it.
TEST_F(LiveSearchTest, NewSearchStopsTheOldWithNoStaleLineAtEveryRead) {
  const std::string bytes = Entries(40);
  const int reads = ReadsOf(bytes);
  ASSERT_GT(reads, 10);
  const QStringList newer = Expected(QStringLiteral("азиз"), bytes);
  ASSERT_EQ(newer.size(), 8);

  for (int k = 0; k < reads; ++k) {
    SCOPED_TRACE(k);
    Gate gate;
    auto log = std::make_shared<SourceLog>();
    // clang-format off
    TVelmorinTel& window = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int open, int read) {
                                    if (open == 0 && read == k) gate.Hold();
                                  }, log));
    // clang-format on
    Start(QStringLiteral("норбоев"));
    ASSERT_TRUE(WaitUntil([&] { return gate.Reached(); }));
    QTest::qWait(k % 3 == 0 ? 20 : 0);  // now and then a frame, so the older lines are on screen
    bool newerStarted = false;
    bool stale = false;
    const auto connection = QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] {
      if (newerStarted && Shown() != newer.mid(0, Shown().size())) stale = true;
    });
    newerStarted = true;
    Start(QStringLiteral("азиз"));
    gate.Open();
    WaitForSearch();
    QObject::disconnect(connection);
    EXPECT_FALSE(stale);
    EXPECT_EQ(Shown(), newer);
    EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 8"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — топилди: 8"));
    EXPECT_TRUE(window.bSearch.isEnabled());
    EXPECT_EQ(log->alive, 0) << "a source was left open";
  }
}

// Keys typed quickly against a slow source, each pause starting a search that the next key
// stops: after every search's start, the list only ever holds lines of that search's query.
TEST_F(LiveSearchTest, TypingFastAgainstASlowSourceShowsOnlyTheCurrentQuerysLines) {
  const std::string bytes = Entries(60);
  TVelmorinTel& window = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [](int, int) {
                                  std::this_thread::sleep_for(std::chrono::microseconds(300));
                                }));
  window.SetTypingPause(std::chrono::milliseconds(3));
  // A key stops the running search, so lines that reach the list belong to the field's text.
  int stale = 0;
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] {
    const QStringList shown = Shown();
    if (shown != Expected(window.eSearch.text(), bytes).mid(0, shown.size())) ++stale;
  });
  const QString typed = QStringLiteral("норбоев азиз 21");
  window.eSearch.clear();
  for (int round = 0; round < 3; ++round) {
    for (qsizetype i = 0; i < typed.size(); ++i) {
      QTest::sendKeyEvent(QTest::Click, &window.eSearch, Qt::Key_unknown, QString(typed[i]), Qt::NoModifier);
      Spin(static_cast<int>((i * 7 + round) % 9));  // now within the pause, now past it
    }
    for (qsizetype i = 0; i < typed.size(); ++i) {
      QTest::keyClick(&window.eSearch, Qt::Key_Backspace);
      Spin(static_cast<int>(i % 5));
    }
  }
  QTest::sendKeyEvent(QTest::Click, &window.eSearch, Qt::Key_unknown, typed, Qt::NoModifier);
  ASSERT_TRUE(WaitUntil([&] { return window.SearchesIdle() && !Shown().isEmpty(); }));
  WaitForSearch();
  EXPECT_EQ(stale, 0);
  EXPECT_GT(window.SearchesStarted(), 10u);
  EXPECT_EQ(Shown(), Expected(typed, bytes));
  EXPECT_TRUE(window.bSearch.isEnabled());
}

TEST_F(LiveSearchTest, EscapeStopsTheSearchAndSaysHowManyWereFound) {
  const std::string bytes = Entries(40);
  const int reads = ReadsOf(bytes);
  for (const bool fromTheList : {false, true}) {
    SCOPED_TRACE(fromTheList ? "Escape in the list" : "Escape in the field");
    Gate gate;
    auto log = std::make_shared<SourceLog>();
    // clang-format off
    TVelmorinTel& window = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int, int read) {
                                    if (read == reads / 2) gate.Hold();
                                  }, log));
    // clang-format on
    Start(QStringLiteral("норбоев"));
    ASSERT_TRUE(WaitUntil([&] { return gate.Reached(); }));
    if (fromTheList) window.mText.setFocus();
    Escape(fromTheList ? static_cast<QWidget&>(window.mText) : window.eSearch);
    // At once, though the search's thread still waits at its read.
    const QStringList shown = Shown();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 40);
    EXPECT_FALSE(window.Searching());
    EXPECT_TRUE(window.bSearch.isEnabled());
    EXPECT_EQ(window.lStatus.Text(), Stopped(shown.size()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — тўхтатилди: %1").arg(shown.size()));
    if (!fromTheList) {
      const QString path = QStringLiteral(VELMORIN_SHOT_DIR "/window-stopped.png");
      EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    }
    gate.Open();
    WaitForSearch();
    EXPECT_EQ(Shown(), shown) << "a line came after the stop";
    EXPECT_EQ(window.lStatus.Text(), Stopped(shown.size()));
    EXPECT_EQ(log->alive, 0);
    // With no search running, Escape changes nothing.
    Escape(window.eSearch);
    EXPECT_EQ(window.lStatus.Text(), Stopped(shown.size()));
    EXPECT_EQ(Shown(), shown);
  }
  EXPECT_TRUE(errors_.empty());
}

// A search past the half second says how far it has read: the bytes its source gave against
// the source's size, counted while the search waits at a read.
TEST_F(LiveSearchTest, ALongSearchShowsHowFarItHasRead) {
  const std::string bytes = Entries(40);
  const int reads = ReadsOf(bytes);
  const int holdAt = reads / 3;
  Gate gate;
  TVelmorinTel& window = OpenOn(file_, Small, ShownCharsBound,
                                SlowOpener(
                                    bytes, Piece,
                                    [&](int, int read) {
                                      if (read == holdAt) gate.Hold();
                                    },
                                    std::make_shared<SourceLog>(), true));
  const auto started = std::chrono::steady_clock::now();
  Start(QStringLiteral("норбоев"));
  ASSERT_TRUE(WaitUntil([&] { return gate.Reached(); }));
  if (std::chrono::steady_clock::now() - started < ProgressAfter / 2) {
    EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирилмокда...")) << "a share before the half second";
  }
  const QString searching = QStringLiteral("Кидирилмокда... ");
  ASSERT_TRUE(WaitUntil([&] { return window.lStatus.Text().startsWith(searching); }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, ProgressAfter);
  const std::size_t share = holdAt * Piece * 100 / bytes.size();
  ASSERT_GT(share, 0u);
  EXPECT_EQ(window.lStatus.Text(), searching + QString::number(share) + QStringLiteral(" %"));
  const QString path = QStringLiteral(VELMORIN_SHOT_DIR "/window-progress.png");
  EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  gate.Open();
  WaitForSearch();
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 40"));
  EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), bytes));
}

// Closing ends the search within a read: the thread is joined and the source closed when the
// window goes, and the message loop ends at once.
TEST_F(LiveSearchTest, ClosingDuringASearchStopsItAndJoinsItsThread) {
  std::string bytes;
  for (int i = 0; i < 500; ++i) bytes += Entries(40);
  const int allReads = static_cast<int>(bytes.size() / 1024);
  auto log = std::make_shared<SourceLog>();
  const SourceOpener slow = SlowOpener(
      bytes, 1024, [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, log);
  TVelmorinTel& window = OpenOn(file_, {.blockSize = 1024, .readSize = 1024}, ShownCharsBound, slow);
  Start(QStringLiteral("норбоев"));
  ASSERT_TRUE(WaitUntil([&] { return !Shown().isEmpty(); }));
  window.close();
  EXPECT_FALSE(window.Searching());
  window_.reset();
  EXPECT_EQ(log->alive, 0) << "the thread outlived the window";
  const int readsAtClose = log->reads;
  EXPECT_LT(readsAtClose, allReads / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(log->reads, readsAtClose);

  // The program's own way: the loop runs until the window closes in the middle of a search.
  auto programLog = std::make_shared<SourceLog>();
  {
    TVelmorinTel program(
        file_, {.search = {.blockSize = 1024, .readSize = 1024},
                .open = SlowOpener(
                    bytes, 1024, [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); },
                    programLog)});
    QTimer::singleShot(0, &program, [&program] {
      program.eSearch.setText(QStringLiteral("норбоев"));
      program.bSearch.click();
    });
    QTimer::singleShot(50, &program, [&program] { program.close(); });
    EXPECT_EQ(TApplication::Instance()->Run(program), 0);
  }
  EXPECT_EQ(programLog->alive, 0);
  EXPECT_LT(programLog->reads, allReads / 2);
}

// Every way a search can end gives the button back; a search replaced by another keeps it
// until the newer one ends.
TEST_F(LiveSearchTest, ButtonIsEnabledAgainOnEveryWayOut) {
  const std::string bytes = Entries(40);
  const int reads = ReadsOf(bytes);
  Store(bytes);
  TVelmorinTel& window = Open({}, 200);  // a bound that 40 entries pass
  const auto ended = [&](const char* how) {
    SCOPED_TRACE(how);
    EXPECT_FALSE(window.Searching());
    EXPECT_TRUE(window.bSearch.isEnabled());
  };
  Type(QStringLiteral("азиз 210"));
  PressEnter();
  EXPECT_EQ(Shown().size(), 1);
  ended("found");
  Type(QStringLiteral("йул"));
  PressEnter();
  EXPECT_TRUE(Shown().isEmpty());
  ended("found nothing");
  Type(QStringLiteral("норбоев"));
  PressEnter();
  EXPECT_EQ(Shown().back(), QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг."));
  ended("cut at the bound");

  std::filesystem::remove(file_);
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].report.text, QStringLiteral("File not found."));
  EXPECT_TRUE(errors_[0].buttonEnabled) << "enabled before the box showed";
  ended("failed after Enter");
  // A failure of a search that typing started is said in the status line, with no box.
  window.SetTypingPause(std::chrono::milliseconds(1));
  Type(QStringLiteral("азиз"));
  ASSERT_TRUE(
      WaitUntil([&] { return window.lStatus.Text() == QStringLiteral("Кидирув бажарилмади: File not found."); }));
  WaitForSearch();
  EXPECT_EQ(errors_.size(), 1u);
  ended("failed after the typing pause");
  window.SetTypingPause(std::chrono::hours(1));

  Gate gate;
  TVelmorinTel& slow = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int open, int read) {
                                if (open == 0 && read == reads / 2) gate.Hold();
                              }));
  Start(QStringLiteral("норбоев"));
  ASSERT_TRUE(WaitUntil([&] { return gate.Reached(); }));
  Escape(slow.eSearch);
  EXPECT_FALSE(slow.Searching());
  EXPECT_TRUE(slow.bSearch.isEnabled()) << "stopped";
  gate.Open();
  WaitForSearch();

  Gate first, second;
  TVelmorinTel& replaced = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int open, int read) {
                                    if (read == reads / 2 && open < 2) (open == 0 ? first : second).Hold();
                                  }));
  Start(QStringLiteral("норбоев"));
  ASSERT_TRUE(WaitUntil([&] { return first.Reached(); }));
  Start(QStringLiteral("азиз"));
  ASSERT_TRUE(WaitUntil([&] { return second.Reached(); }));
  EXPECT_FALSE(replaced.bSearch.isEnabled()) << "the newer search runs";
  first.Open();
  QTest::qWait(20);
  EXPECT_FALSE(replaced.bSearch.isEnabled()) << "the older search's end is not the newer one's";
  second.Open();
  WaitForSearch();
  EXPECT_TRUE(replaced.bSearch.isEnabled()) << "replaced, then found";

  // A blank query while a search runs stops it and gives the button back at once.
  Gate third;
  TVelmorinTel& blanked = OpenOn(file_, Small, ShownCharsBound, SlowOpener(bytes, Piece, [&](int, int read) {
                                   if (read == reads / 2) third.Hold();
                                 }));
  Start(QStringLiteral("норбоев"));
  ASSERT_TRUE(WaitUntil([&] { return third.Reached(); }));
  Start(QStringLiteral("   "));
  EXPECT_FALSE(blanked.Searching());
  EXPECT_TRUE(blanked.bSearch.isEnabled()) << "blank";
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_EQ(blanked.lStatus.Text(), QString());
  third.Open();
  WaitForSearch();
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(LiveSearchTest, TypingSearchesAfterAPauseAndEnterAtOnce) {
  const std::string bytes = Entries(40);
  Store(bytes);
  TVelmorinTel& window = Open();
  int starts = 0;
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] {
    if (window.mText.document()->isEmpty()) ++starts;
  });
  Type(QStringLiteral("азиз"));
  EXPECT_FALSE(window.Searching()) << "searched before the pause";
  QTest::qWait(static_cast<int>(TypingPause.count() / 2));
  EXPECT_FALSE(window.Searching());
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(Shown().isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return window.lStatus.Text() == QStringLiteral("Топилди: 8"); }));
  EXPECT_EQ(Shown(), Expected(QStringLiteral("азиз"), bytes));
  EXPECT_EQ(starts, 1);

  // Each key starts the pause again: keys within it start nothing.
  window.SetTypingPause(std::chrono::milliseconds(300));
  for (const char* key : {" ", "2", "1"}) {
    QTest::sendKeyEvent(QTest::Click, &window.eSearch, Qt::Key_unknown, QString::fromUtf8(key), Qt::NoModifier);
    QTest::qWait(100);
  }
  EXPECT_EQ(starts, 1);
  // Enter searches at once, and the pause then starts no second search.
  QTest::keyClick(&window.eSearch, Qt::Key_Return);
  EXPECT_EQ(starts, 2);
  WaitForSearch();
  QTest::qWait(400);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(Shown(), Expected(QStringLiteral("азиз 21"), bytes));
}

TEST_F(LiveSearchTest, OneCharacterWaitsForEnterAndABlankFieldClearsTheList) {
  const std::string bytes = Entries(40);
  Store(bytes);
  TVelmorinTel& window = Open();
  window.SetTypingPause(std::chrono::milliseconds(5));
  Type(QStringLiteral("азиз"));
  ASSERT_TRUE(WaitUntil([&] { return Shown().size() == 8 && !window.Searching(); }));
  // One character: the list of the longer query goes, nothing is searched, and the status line
  // says that Enter searches it.
  const QString waits = QStringLiteral("Битта белгини кидириш учун Enter ни босинг");
  for (int i = 0; i < 3; ++i) QTest::keyClick(&window.eSearch, Qt::Key_Backspace);
  ASSERT_EQ(window.eSearch.text(), QStringLiteral("а"));
  ASSERT_TRUE(WaitUntil([&] { return Shown().isEmpty(); }));
  QTest::qWait(50);
  EXPECT_FALSE(window.Searching());
  EXPECT_EQ(window.lStatus.Text(), waits);
  // Blanks around it change nothing.
  Type(QStringLiteral(" а "));
  ASSERT_TRUE(WaitUntil([&] { return window.lStatus.Text() == waits; }));
  EXPECT_FALSE(window.Searching());
  Type(QStringLiteral("а"));
  PressEnter();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("а"), bytes));
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 40"));

  // Blank: cleared without a word, and the file is not even opened.
  std::filesystem::remove(file_);
  for (const char* typed : {" ", "  "}) {
    SCOPED_TRACE(::testing::PrintToString(typed));
    Type(QString::fromUtf8(typed));
    ASSERT_TRUE(WaitUntil([&] { return Shown().isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(window.lStatus.Text(), QString());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel"));
    EXPECT_TRUE(window.bSearch.isEnabled());
  }
  QTest::keyClick(&window.eSearch, Qt::Key_Backspace);
  QTest::keyClick(&window.eSearch, Qt::Key_Backspace);
  ASSERT_TRUE(window.eSearch.text().isEmpty());
  QTest::qWait(50);
  EXPECT_EQ(window.lStatus.Text(), QString());
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

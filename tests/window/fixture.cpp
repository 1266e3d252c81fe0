/*
 * Drives a TVelmorinTel window through the event loop the way a user would, and computes the lines
 * to compare with it by a separate oracle search. The directory file must be stored before the
 * window opens, since opening waits for the check of that file. A query is then typed as key
 * events, Enter starts the search, and the list is read once the search is idle. Errors reported
 * meanwhile land in errors_, together with the state of the button and list at that moment.
 */
#include "tests/window/fixture.h"

#include <optional>

#include <QDeadlineTimer>
#include <QTest>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "window/toolkit/application.h"

namespace velmorin::testing {

std::string StoredUtf8(const std::vector<const char*>& entries) {
  std::vector<std::string> stored;
  for (const char* entry : entries) stored.push_back(Cp(entry));
  return StoredFile(stored);
}

QStringList Expected(const QString& query, const std::string& fileBytes) {
  QStringList lines;
  for (const std::string& line : OracleSearch(QueryFromUtf8(query.toStdString()), fileBytes)) {
    lines << QString::fromStdString(Cp1251ToUtf8(line));
  }
  return lines;
}

QString SearchsShiftNote(const std::string& path) {
  struct Told final : ResultSink {
    std::optional<unsigned char> used;
    SinkReply Record(const FoundRecord&) override { return SinkReply::Stop; }
    bool TakesSimilar() const override { return false; }
    void ShiftUntold(unsigned char shift) override { used = shift; }
  } told;
  // One letter is query enough: Record stops the search at the first entry, as the shift note is
  // all that is wanted.
  SearchDirectory(Cp("А"), path, told);
  if (!told.used) return {};
  // The digits are padded to two and upper-cased before they go in, so a shift of 10 reads 0x0A
  // and the x stays small.
  return QStringLiteral("файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди")
      .arg(QString::number(*told.used, 16).rightJustified(2, QChar('0')).toUpper());
}

void WindowTest::SetUp() {
  TApplication::Instance()->SetTitle(QStringLiteral("Test Title"));
  TApplication::Instance()->SetErrorDisplay([this](const ErrorReport& report) {
    // window_ is null while OpenOn builds a new window, so an error reported then is kept with the
    // button off and no lines.
    errors_.push_back({report, window_ && window_->bSearch.isEnabled(), Shown()});
  });
}

void WindowTest::TearDown() {
  // The window goes first, while the display that captures this fixture is still installed.
  window_.reset();
  TApplication::Instance()->SetErrorDisplay(nullptr);
}

TVelmorinTel& WindowTest::Open(const SearchOptions& options, std::size_t shownBound) {
  return OpenOn(file_, options, shownBound);
}

TVelmorinTel& WindowTest::OpenOn(const DirectoryPlaces& places, const SearchOptions& options, std::size_t shownBound,
                                 SourceOpener open) {
  window_.reset();  // one window at a time: the old one's searches end before the new one's
  SearchOptions given = options;
  // A shift the test set itself is left alone.
  if (!detectShift_ && !given.shift) given.shift = CodecShift;
  window_ = std::make_unique<TVelmorinTel>(places, WindowOptions{given, shownBound, std::move(open)});
  window_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  WaitForCheck();
  return *window_;
}

void WindowTest::Type(const QString& query) {
  window_->eSearch.clear();
  for (const QChar ch : query) {
    // keyClicks cannot take Cyrillic; a key event carrying the text can.
    QTest::sendKeyEvent(QTest::Click, &window_->eSearch, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

void WindowTest::PressEnter() {
  QTest::keyClick(&window_->eSearch, Qt::Key_Return);
  WaitForSearch();
}

void WindowTest::WaitForSearch() {
  QDeadlineTimer deadline(std::chrono::seconds(60));
  while (!window_->SearchesIdle() && !deadline.hasExpired()) {
    // Every search ends by an event: its frame timer or its thread's word that it is over.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  ASSERT_TRUE(window_->SearchesIdle()) << "the search did not end within a minute";
  QCoreApplication::processEvents();
}

void WindowTest::WaitForCheck() {
  ASSERT_TRUE(WaitUntil([this] { return window_->FileChecked(); })) << "the file's check did not end within a minute";
  QCoreApplication::processEvents();
}

QStringList WindowTest::Shown() const {
  // Splitting an empty text would give one empty line, not none.
  if (!window_ || window_->mText.document()->isEmpty()) return {};
  return window_->mText.toPlainText().split(QChar('\n'));
}

}  // namespace velmorin::testing

// The directory file checked before the first search: the status line says what is wrong
// with it at once, and again when it changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include "directory/base/options.h"
#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The file ready, and of when; with the note a search of it tells of its shift, when it tells one.
QString Ready(const std::string& path, const QString& shiftNote = {}) {
  const QDate written = QFileInfo(Q(path)).lastModified().date();
  // The source texts' language writes the date in Uzbek Cyrillic, the month by its name.
  const QLocale uzbek(QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan);
  QString when = uzbek.toString(written, QStringLiteral("dd MMMM, yyyy"));
  if (!shiftNote.isEmpty()) when += QStringLiteral("; ") + shiftNote;
  return QStringLiteral("Маълумотнома файли (%2): %1").arg(Q(path), when);
}

// A socket bound at path for as long as the object lives.
class Socket {
 public:
  explicit Socket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST_F(WindowTest, TheStatusLineSaysWhatIsWrongWithTheFileBeforeAnySearch) {
  detectShift_ = true;  // as the program: the shift is the file's
  const std::string good = StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "212-00-02 НОРБОЕВ ХАСАН", "212-00-03 ТОШЕВ АМИР"});
  const std::string installed = dir_ / "installed.tel";
  // A record of entry text up to the bound: its shift is told as an entry's is.
  std::string longRecord;
  while (longRecord.size() < MaxRecordSize) longRecord += good.substr(0, good.find('\0'));
  longRecord.resize(MaxRecordSize);
  // As root no permission keeps a file from being read: a file whose every read fails does.
  const std::string readFails = "/proc/self/clear_refs";
  const std::string reason = ::geteuid() == 0 ? "Invalid argument" : "Access denied";
  std::string program;
  {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    program.assign(std::istreambuf_iterator<char>(self), {});
  }
  const struct {
    const char* label;
    std::function<void()> make;  // puts the file in place
    bool fallback;               // the window also has an installed file to fall back on
    QString status;              // empty: the file is ready, and the line says which and of when, with the
                                 // note that a search of it says of its shift on every path
  } cases[] = {
      {"a directory file", [&] { Store(good); }, false, {}},
      {"no file here: the installed one", [&] { WriteFile(installed, good); }, true, {}},
      {"missing", [] {}, false, QStringLiteral("Маълумотнома файли топилмади: ") + Q(file_)},
      {"missing here and installed", [] {}, true,
       QStringLiteral("Маълумотнома файли топилмади: ") + Q(file_) + QStringLiteral(", ") + Q(installed)},
      {"unreadable", [&] { std::filesystem::create_symlink(readFails, file_); }, false,
       QStringLiteral("Маълумотнома файлини ўкиб бўлмайди (%1): %2").arg(Q(reason), Q(file_))},
      {"a folder", [&] { std::filesystem::create_directory(file_); }, false,
       QStringLiteral("Маълумотнома файл эмас, балки папка: ") + Q(file_)},
      {"a pipe with no writer", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0); }, false,
       QStringLiteral("Маълумотнома файл эмас, балки канал: ") + Q(file_)},
      {"a device that never ends", [&] { std::filesystem::create_symlink("/dev/zero", file_); }, false,
       QStringLiteral("Маълумотнома файл эмас, балки курилма: ") + Q(file_)},
      {"empty", [&] { Store(""); }, false, QStringLiteral("Маълумотнома файли бўш: ") + Q(file_)},
      {"a program", [&] { Store(program); }, false, QStringLiteral("Бу файл маълумотнома файли эмас: ") + Q(file_)},
      {"no separator in the first MiB", [&] { Store(std::string(MaxRecordSize + 1, '\xBB') + '\0' + good); }, false,
       QStringLiteral("Бу файл маълумотнома файли эмас: ") + Q(file_)},
      {"a first record as long as the bound", [&] { Store(longRecord + '\0' + good); }, false, {}},
      // Read with the default, as the search reads it, and with the search's note.
      {"too short to tell its shift, not the default", [&] { Store(StoredWith({"\xD2\xCE\xD8"}, 0x1F)); }, false, {}},
      {"too short to tell its shift, the default reads it", [&] { Store(StoredWith({"\xD2\xCE\xD8"})); }, false, {}},
      // What the console tool tells and the window told only after a search, if at all.
      {"one entry with shift 3", [&] { Store(StoredWith({Cp("234-56-78 НОРБОЕВ АЗИЗ")}, 3)); }, false, {}},
      {"one entry", [&] { Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"})); }, false, {}},
  };
  int noted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    window_.reset();
    std::filesystem::remove_all(file_);
    std::filesystem::remove(installed);
    c.make();
    PlaceRule fallingBack;
    fallingBack.working = file_;
    fallingBack.installed = installed;
    TVelmorinTel& window = OpenOn(c.fallback ? DirectoryPlaces(fallingBack) : DirectoryPlaces(file_));
    const std::string ready = c.fallback ? installed : file_;
    const QString note = c.status.isEmpty() ? SearchsShiftNote(ready) : QString();
    noted += !note.isEmpty();
    EXPECT_EQ(window.lStatus.Text(), c.status.isEmpty() ? Ready(ready, note) : c.status);
    EXPECT_TRUE(window.mText.document()->isEmpty());
    EXPECT_EQ(window.SearchesStarted(), 0u);
  }
  {
    SCOPED_TRACE("a socket");
    window_.reset();
    std::filesystem::remove_all(file_);
    const Socket socket(file_);
    ASSERT_TRUE(socket.bound());
    EXPECT_EQ(OpenOn(file_).lStatus.Text(), QStringLiteral("Маълумотнома файл эмас, балки сокет: ") + Q(file_));
  }
  EXPECT_GT(noted, 0) << "no file here whose shift a search cannot tell";
  EXPECT_TRUE(errors_.empty());
}

// The file is looked at again when the window is activated and before each search: a change
// is said, an unchanged file is not read again, and a search of a file of no entries ends
// saying so in place of its count.
TEST_F(WindowTest, TheFileIsCheckedAgainWhenItChanged) {
  TVelmorinTel& window = Open();
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Маълумотнома файли топилмади: ") + Q(file_));
  const auto activated = [&] {
    QEvent change(QEvent::ActivationChange);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::sendEvent(&window, &change);
    WaitForCheck();
  };
  Store(StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "212-00-02 НОРБОЕВ ХАСАН"}));
  activated();
  EXPECT_EQ(window.lStatus.Text(), Ready(file_)) << "put in place while the user was elsewhere";
  Type(QStringLiteral("норбоев"));
  PressEnter();
  WaitForCheck();
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 2"));
  activated();
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 2")) << "unchanged: the count stays";
  EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(file_));

  EXPECT_TRUE(errors_.empty());
}

// A file that is no directory file (a program, noise) put in its place: Enter gets the box a
// file that cannot be searched gets, and the status line keeps its note; a search the pause in
// typing started says so in the status line alone, in place of its count.
TEST_F(WindowTest, AFileOfNoEntriesGetsItsBoxAtEnter) {
  std::string noise(20000, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 13) % 256);
  std::string program;
  {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    program.assign(std::istreambuf_iterator<char>(self), {});
  }
  const struct {
    const char* label;
    const std::string& bytes;
  } cases[] = {{"noise", noise}, {"a program", program}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Store(StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "212-00-02 НОРБОЕВ ХАСАН"}));
    TVelmorinTel& window = Open();
    errors_.clear();
    Type(QStringLiteral("норбоев"));
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 2"));
    Store(c.bytes);
    PressEnter();
    WaitForCheck();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].report.text, QStringLiteral("Not a directory file."));
    // (A long path is broken after a slash, as wide as the box's font lets it be.)
    EXPECT_EQ(QString(errors_[0].report.detail).remove(QStringLiteral("\n") + PathIndent),
              QStringLiteral("Файл кидирилган жой:\n") + Q(file_) +
                  QStringLiteral("\n\nБу файл ўрнига маълумотнома файлини администратор кўйиши мумкин."));
    EXPECT_TRUE(errors_[0].buttonEnabled);
    EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирув бажарилмади: Not a directory file."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel"));
    // Typed: no box.
    Type(QStringLiteral("азиз"));
    ASSERT_TRUE(WaitUntil([&] { return window.SearchesStarted() == 3; }));
    WaitForSearch();
    WaitForCheck();
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Бу файл маълумотнома файли эмас: ") + Q(file_));
  }
}

}  // namespace
}  // namespace velmorin::testing

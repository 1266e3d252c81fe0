// The application's error box: its text, where the program looked, and the box itself.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "directory/base/error.h"
#include "window/toolkit/application.h"
#include "window/search/directory_places.h"
#include "window/status/error_box.h"
#include "tests/window/print.h"

namespace velmorin {
namespace {

// The rule compares the message's last character with '.', which is 0x2E. ')' (0x29), '-' (0x2D)
// and '!' (0x21) come before it and get nothing; '/' (0x2F), '5' (0x35), '?' (0x3F) and the
// Cyrillic letters come after it and get the full stop. A message that ends in '.' is left as it
// is, and an empty one stays empty.
TEST(ErrorBox, FullStopOnlyAfterACharacterThatSortsAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"Read error 5", "Read error 5."},
      {"Done.", "Done."},
      {"Why?", "Why?."},   // '?' sorts after '.', so the rule adds one
      {"Stop!", "Stop!"},  // '!' sorts before it
      {"(see above)", "(see above)"},
      {"path/", "path/."},
      {"a-", "a-"},
      {"", ""},
      {"Файл топилмади", "Файл топилмади."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithFullStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
  }
}

TEST(ErrorBox, ReportSaysWhereTheFileWasLookedForAndWhatToDo) {
  const QString looked = QStringLiteral("Файл кидирилган жой:\n/srv/velmorin.tel");
  // Expected both for an overlong record and for an empty file: the two differ in their text but
  // share this help.
  const QString notDirectory =
      looked + QStringLiteral("\n\nБу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.");
  // Expected for EACCES on opening and for EPERM on reading alike: the help goes by the error
  // number, not by the step that failed.
  const QString access = looked + QStringLiteral("\n\nФайлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.");
  // The detour through x/.. must not reach the user: the expected detail names /srv/velmorin.tel.
  const std::string path = "/srv/x/../velmorin.tel";
  // The help follows what failed: a read that fails with EOVERFLOW is no overlong record.
  const struct {
    DirectoryError error;
    const char* shown;
    QString detail;
  } cases[] = {
      {{Failure::Open, ENOENT, path},
       "File not found.",
       looked + QStringLiteral("\n\nМаълумотнома файли velmorin.tel шу папкада бўлиши керак. "
                               "Уни у ерга администратор кўйиши мумкин.")},
      {DirectoryError::Overlong(7, 256, path), "Record at byte 7 is longer than 256 bytes: not a directory file.",
       notDirectory},
      {DirectoryError::NotDirectoryFile("the file is empty", path), "Not a directory file.", notDirectory},
      {{Failure::Open, EACCES, path}, "Access denied.", access},
      {{Failure::Read, EPERM, path}, "Access denied.", access},
      {{Failure::Read, EIO, path}, "Read error.", looked},
      {{Failure::Read, EOVERFLOW, path}, "Value too large for defined data type.", looked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const ErrorReport io = ReportFor(c.error, "T");
    EXPECT_EQ(io.title, QStringLiteral("T"));
    EXPECT_EQ(io.text, QString::fromUtf8(c.shown));
    EXPECT_EQ(io.detail, c.detail);
  }
  // Missing from every place: the box names each, the settings files with their key, and says
  // how to name the file.
  Place working, setting, installed;
  // A place in a folder carries a file, while the setting place here carries only the settings
  // file's path, which the report lists with the key that could name a directory file.
  working.kind = Place::Kind::Working;
  working.file = path;
  setting.kind = Place::Kind::Setting;
  setting.setting = "/etc/xdg/velmorin-tel/velmorin-tel.conf";
  installed.kind = Place::Kind::Installed;
  installed.file = "/usr/share/velmorin-tel/velmorin.tel";
  // The report lists the places in the order they are given here.
  const ErrorReport every = ReportFor(MissingFromPlaces({working, setting, installed}), "T");
  EXPECT_EQ(every.text, QStringLiteral("File not found."));
  // (A path breaks only after a slash: joined again, each stands on a line of its own.)
  EXPECT_EQ(QString(every.detail).replace(QStringLiteral("/\n    "), QStringLiteral("/")),
            QStringLiteral("Файл кидирилган жойлар:\n/srv/velmorin.tel\n/etc/xdg/velmorin-tel/velmorin-tel.conf: "
                           "[Directory] File=\n/usr/share/velmorin-tel/velmorin.tel\n\n"
                           "Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш "
                           "файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. "
                           "Буни администратор килиши мумкин."));
  EXPECT_TRUE(every.offer.isEmpty());
  // A setting that names a missing file: the file, and the settings file that names it.
  const ErrorReport named = ReportFor(NamedBySetting({Failure::Open, ENOENT, path}, setting.setting), "T");
  EXPECT_EQ(named.text, QStringLiteral("File not found."));
  EXPECT_EQ(QString(named.detail).replace(QStringLiteral("/\n    "), QStringLiteral("/")),
            QStringLiteral("Файл кидирилган жой:\n/srv/velmorin.tel\n\nБу жойни кўрсатган созлаш файли:\n"
                           "/etc/xdg/velmorin-tel/velmorin-tel.conf\n\n"
                           "Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. "
                           "Буни администратор килиши мумкин."));
  // An error that is no DirectoryError has no path to tell of, so the report is its message, with
  // the full stop added, and no detail.
  const ErrorReport other = ReportFor(std::runtime_error("Out of memory"), "T");
  EXPECT_EQ(other.text, QStringLiteral("Out of memory."));
  EXPECT_TRUE(other.detail.isEmpty());
}

TEST(ErrorBox, HandlerBoundaryStopsEveryError) {
  TApplication& application = *TApplication::Instance();
  application.SetTitle(QStringLiteral("Boundary"));
  std::vector<ErrorReport> shown;
  // The display replaces the box, so nothing waits for a click. It holds a reference to the local
  // vector and must be taken off again before this test returns.
  application.SetErrorDisplay([&](const ErrorReport& report) { shown.push_back(report); });
  TApplication::Handle([] {});
  TApplication::Handle([] { throw DirectoryError(Failure::Open, EACCES, "velmorin.tel"); });
  // An int is no std::exception and carries no message, so the boundary has to fall back on a
  // fixed text.
  TApplication::Handle([] { throw 42; });
  // Taken off before the first ASSERT, which returns from the test at once when it fails and would
  // leave the application with a display that refers to a dead vector.
  application.SetErrorDisplay(nullptr);
  // Three handlers ran and two threw: the one that ended normally must report nothing.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, QStringLiteral("Access denied."));
  EXPECT_EQ(shown[0].title, QStringLiteral("Boundary"));
  EXPECT_TRUE(shown[0].detail.contains(QStringLiteral("velmorin.tel\n"))) << shown[0].detail.toStdString();
  EXPECT_EQ(shown[1].text, QStringLiteral("Unknown error."));
}

TEST(ErrorBox, TheRealBoxIsModalWithErrorIconOkAndTitle) {
  TApplication& application = *TApplication::Instance();
  application.SetTitle(QStringLiteral("Velmorin Tel"));
  // With no display set the application opens its own message box, which is what this test looks
  // at.
  application.SetErrorDisplay(nullptr);
  QMessageBox* seen = nullptr;
  QString title, text, detail;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool modal = false;
  // Queued before the error is thrown, since the modal box keeps Handle from returning until it is
  // answered. The timer fires in the box's own event loop, reads the box and presses OK.
  QTimer::singleShot(0, [&] {
    seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (seen == nullptr) return;
    // Everything is copied out while the box is open. Once Handle has returned the box may be
    // gone, so the pointer is then only compared with null.
    title = seen->windowTitle();
    text = seen->text();
    detail = seen->informativeText();
    icon = seen->icon();
    buttons = seen->standardButtons();
    modal = seen->isModal();
    // Ends the box's event loop, and with it the call to Handle below.
    seen->button(QMessageBox::Ok)->click();
  });
  TApplication::Handle([] { throw DirectoryError(Failure::Open, ENOENT, "/srv/velmorin.tel"); });
  ASSERT_NE(seen, nullptr) << "no modal box was open";
  EXPECT_EQ(title, QStringLiteral("Velmorin Tel"));
  EXPECT_EQ(text, QStringLiteral("File not found."));
  // Only the start is compared here; the help after the path is checked in full by the report's
  // own test.
  EXPECT_TRUE(detail.startsWith(QStringLiteral("Файл кидирилган жой:\n/srv/velmorin.tel\n"))) << detail.toStdString();
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
  EXPECT_TRUE(modal);
}

}  // namespace
}  // namespace velmorin

// Opening another directory file: by the command line's argument (a path or a file:// URI, as
// a second start hands it over), by the Open dialog (scripted), by a drop, by the recent
// files; each opened file is checked, named in the status line and in the tool tip, and
// searched. A file that fails its check says so. The recent files: five, the latest first,
// each once, kept and read back.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include "tests/window/fixture.h"
#include "window/app/program_options.h"
#include "window/form/test_hooks.h"

namespace velmorin::testing {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The Open dialog's hook for one test, unset on every way out.
class ScriptedDialog {
 public:
  explicit ScriptedDialog(test_hooks::FileDialog dialog) { test_hooks::OpenDialog() = std::move(dialog); }
  ~ScriptedDialog() { test_hooks::OpenDialog() = nullptr; }
  ScriptedDialog(const ScriptedDialog&) = delete;
  ScriptedDialog& operator=(const ScriptedDialog&) = delete;
};

// Drops urls on widget as a file manager's drag would end; whether the drop was taken.
bool Drop(QWidget& widget, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &drop);
  return drop.isAccepted();
}

class OpenFileTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Store(StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ"}));
    WriteFile(other_, otherBytes_);
  }
  // The window has other_ open: checked, named, searched.
  void ExpectOther(TVelmorinTel& window) {
    WaitForCheck();
    EXPECT_TRUE(window.lStatus.Text().startsWith(QStringLiteral("Маълумотнома файли (")))
        << window.lStatus.Text().toStdString();
    EXPECT_TRUE(window.lStatus.Text().endsWith(QStringLiteral("): ") + Q(other_)))
        << window.lStatus.Text().toStdString();
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(other_));
    Type(QStringLiteral("норбоев"));
    PressEnter();
    EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), otherBytes_));
    EXPECT_EQ(window.Opening().Recent().Files().value(0), Q(other_));
  }

  std::string other_ = dir_ / "city two.tel";
  std::string otherBytes_ = StoredUtf8({"145-12-09 НОРБОЕВ ЖАХОНГИР", "145-12-10 НОРБОЕВА ДИЛНОЗА"});
};

TEST_F(OpenFileTest, EachWayOfOpeningOpensTheFile) {
  const QString folder = Q(dir_.path());
  const std::function<void(TVelmorinTel&)> ways[] = {
      // The command line's argument, relative to the working folder, as the second start hands it.
      [&](TVelmorinTel& window) { window.Answer(ReadCommandLine({QStringLiteral("city two.tel")}, folder).request); },
      [&](TVelmorinTel& window) {
        const QString uri = QUrl::fromLocalFile(Q(other_)).toString(QUrl::FullyEncoded);
        ASSERT_TRUE(uri.contains(QStringLiteral("%20")));
        window.Answer(ReadCommandLine({uri}, QStringLiteral("/")).request);
      },
      // Ctrl+O: the dialog starts in the current file's folder, with the directory files' filter.
      [&](TVelmorinTel& window) {
        QString askedIn, filter;
        const ScriptedDialog dialog([&](const QString& in, const QString& filters) {
          askedIn = in;
          filter = filters;
          return Q(other_);
        });
        QTest::keyClick(&window.eSearch, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(askedIn, folder);
        EXPECT_TRUE(filter.contains(QStringLiteral("(*.tel)"))) << filter.toStdString();
        EXPECT_TRUE(filter.contains(QStringLiteral("(*)"))) << filter.toStdString();
      },
      // The control's menu: its first item is Open.
      [&](TVelmorinTel& window) {
        const ScriptedDialog dialog([&](const QString&, const QString&) { return Q(other_); });
        ASSERT_EQ(window.bOpen.menu(), &window.Opening().Menu());
        window.Opening().Menu().actions().first()->trigger();
      },
      // Dropped on the list (which takes dropped text otherwise), on the field, on the window.
      [&](TVelmorinTel& window) {
        EXPECT_TRUE(Drop(*window.mText.viewport(), {QUrl::fromLocalFile(Q(other_))}));
        EXPECT_TRUE(window.mText.document()->isEmpty()) << "the drop went in as text";
      },
      [&](TVelmorinTel& window) {
        EXPECT_TRUE(
            Drop(window.eSearch, {QUrl(QStringLiteral("https://example.org/x.tel")), QUrl::fromLocalFile(Q(other_))}));
      },
      [&](TVelmorinTel& window) { EXPECT_TRUE(Drop(window, {QUrl::fromLocalFile(Q(other_))})); },
  };
  int way = 0;
  for (const auto& open : ways) {
    SCOPED_TRACE("way " + std::to_string(way++));
    TVelmorinTel& window = Open();
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(file_));
    open(window);
    ExpectOther(window);
  }
}

TEST_F(OpenFileTest, CancellingTheDialogOrDroppingNoFileOpensNothing) {
  TVelmorinTel& window = Open();
  const ScriptedDialog dialog([](const QString&, const QString&) { return QString(); });
  QTest::keyClick(&window.eSearch, Qt::Key_O, Qt::ControlModifier);
  EXPECT_FALSE(Drop(window, {QUrl(QStringLiteral("https://example.org/x.tel"))}));
  WaitForCheck();
  EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(file_));
  EXPECT_TRUE(window.Opening().Recent().Files().isEmpty());
  Type(QStringLiteral("норбоев"));
  PressEnter();
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("212-00-01 НОРБОЕВ АЗИЗ")});
}

TEST_F(OpenFileTest, AFileThatFailsItsCheckSaysSoWhenOpened) {
  const std::string foreign = dir_ / "program.tel";
  WriteFile(foreign, std::string("\x7f"
                                 "ELF\x02\x01\x01",
                                 7) +
                         std::string(4096, '\x01'));
  const std::string folder = dir_ / "folder.tel";
  std::filesystem::create_directory(folder);
  const struct {
    std::string file;
    QString status;
  } cases[] = {
      {dir_ / "missing.tel", QStringLiteral("Маълумотнома файли топилмади: ") + Q(dir_ / "missing.tel")},
      {foreign, QStringLiteral("Бу файл маълумотнома файли эмас: ") + Q(foreign)},
      {folder, QStringLiteral("Маълумотнома файл эмас, балки папка: ") + Q(folder)},
  };
  for (const auto& [file, status] : cases) {
    SCOPED_TRACE(file);
    TVelmorinTel& window = Open();
    const ScriptedDialog dialog([&](const QString&, const QString&) { return Q(file); });
    QTest::keyClick(&window.eSearch, Qt::Key_O, Qt::ControlModifier);
    WaitForCheck();
    EXPECT_EQ(window.lStatus.Text(), status);
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(file));
    // A search of it fails in the box, naming it; the window stays on it.
    Type(QStringLiteral("норбоев"));
    errors_.clear();
    PressEnter();
    EXPECT_TRUE(Shown().isEmpty());
  }
}

TEST_F(OpenFileTest, RecentFilesFiveLatestFirstEachOnceKeptAndRestored) {
  const std::string settingsFile = dir_ / "settings.conf";
  std::vector<std::string> files;
  for (int i = 0; i < 7; ++i) {
    files.push_back(dir_ / ("city" + std::to_string(i) + ".tel"));
    WriteFile(files.back(), otherBytes_);
  }
  {
    QSettings settings(Q(settingsFile), QSettings::IniFormat);
    TVelmorinTel& window = Open();
    window.Opening().KeepIn(settings);
    EXPECT_TRUE(window.Opening().Recent().Files().isEmpty());
    // The menu says there are none yet.
    ASSERT_EQ(window.Opening().Menu().actions().size(), 3);
    EXPECT_FALSE(window.Opening().Menu().actions()[2]->isEnabled());
    for (int i : {0, 1, 2, 1, 3, 4, 5, 6, 4}) window.OpenChosen(Q(files[i]));
    WaitForCheck();
    const QStringList latest{Q(files[4]), Q(files[6]), Q(files[5]), Q(files[3]), Q(files[1])};
    EXPECT_EQ(window.Opening().Recent().Files(), latest);
    // The menu: Open, a line, the five, each opening its file.
    const QList<QAction*> items = window.Opening().Menu().actions();
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(items[2 + i]->data().toString(), latest[i]);
      EXPECT_TRUE(items[2 + i]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
    }
    items[6]->trigger();
    QCoreApplication::processEvents();
    WaitForCheck();
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(files[1]));
    EXPECT_EQ(window.Opening().Recent().Files().first(), Q(files[1]));
  }
  // Kept at once, as they were opened: a new window reads them back.
  QSettings settings(Q(settingsFile), QSettings::IniFormat);
  TVelmorinTel& window = Open();
  window.Opening().KeepIn(settings);
  EXPECT_EQ(window.Opening().Recent().Files(),
            (QStringList{Q(files[1]), Q(files[4]), Q(files[6]), Q(files[5]), Q(files[3])}));
  // A hand-edited list: repeats, relative paths and blanks left out, at most five.
  settings.setValue("recent/files", QStringList{"/a.tel", "", "b.tel", "/a.tel", "/c", "/d", "/e", "/f", "/g"});
  window.Opening().KeepIn(settings);
  EXPECT_EQ(window.Opening().Recent().Files(), (QStringList{"/a.tel", "/c", "/d", "/e", "/f"}));
}

}  // namespace
}  // namespace velmorin::testing

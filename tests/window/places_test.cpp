// The directory file searched, by the places' rule: velmorin.tel in the working directory, the
// file a setting names, the installed one; the demo offered when none is found; the settings
// file as the window's own settings write and read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <QSettings>

#include "directory/io/settings_file.h"
#include "tests/window/fixture.h"
#include "window/app/window_place.h"

namespace velmorin::testing {
namespace {

// The working directory for one test, given back on every way out.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A path broken over the box's lines, joined again.
QString Joined(QString detail) { return detail.replace(QStringLiteral("/\n    "), QStringLiteral("/")); }

TEST_F(WindowTest, WithoutAFileInTheWorkingDirectoryTheInstalledOneIsSearched) {
  const std::string installedBytes = StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "212-00-02 НОРБОЕВ ХАСАН"});
  const std::string hereBytes = StoredUtf8({"212-00-03 НОРБОЕВ АМИР"});
  std::filesystem::create_directory(dir_ / "share");
  const std::string installed = dir_ / "share/velmorin.tel";
  WriteFile(installed, installedBytes);
  std::filesystem::create_directory(dir_ / "work");
  const InFolder work(dir_ / "work");
  const std::string here = dir_ / "work/velmorin.tel";
  PlaceRule rule;
  rule.installed = installed;
  TVelmorinTel& window = OpenOn(DirectoryPlaces(rule));
  const auto searches = [&](const std::string& file, const std::string& bytes) {
    SCOPED_TRACE(file);
    Type(QStringLiteral("норбоев"));
    PressEnter();
    EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), bytes));
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(file));
  };
  searches(installed, installedBytes);
  // Put in place while the window is open: the next search takes it, and the one after the
  // installed file again once it is gone.
  WriteFile(here, hereBytes);
  searches(here, hereBytes);
  std::filesystem::remove(here);
  searches(installed, installedBytes);
  EXPECT_TRUE(errors_.empty());

  // Something that is not a file in the working directory is refused, not passed over.
  std::filesystem::create_directory(here);
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].report.text, QStringLiteral("Is a directory, not a file."));
  std::filesystem::remove(here);
  // With neither, the file is not found in either place, and the box names both.
  std::filesystem::remove(installed);
  PressEnter();
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1].report.text, QStringLiteral("File not found."));
  // A path breaks only after a slash: joined again, each stands on a line of its own.
  EXPECT_EQ(Joined(errors_[1].report.detail),
            QStringLiteral("Файл кидирилган жойлар:\n") + Q(here) + QChar('\n') + Q(installed) +
                QStringLiteral("\n\nМаълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш "
                               "файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. "
                               "Буни администратор килиши мумкин."));
  EXPECT_TRUE(errors_[1].report.offer.isEmpty()) << "no demo to offer";
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирув бажарилмади: File not found."));
  EXPECT_TRUE(Shown().isEmpty());
}

// The window on the real rule: the file a setting names, written by the window's own settings
// beside the window's place; a setting naming a missing file; and with no file anywhere, the
// demo offered, opened and named as the demo.
TEST_F(WindowTest, TheSettingNamesTheFileAndTheDemoIsOffered) {
  const std::string realBytes = StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ"});
  const std::string demoBytes = StoredUtf8({"100-00-01 НОРБОЕВ ТЎКИМА", "100-00-02 НОРБОЕВ НАМУНА"});
  const std::string real = dir_ / "real directory, ёзувлар.tel";
  const std::string demo = dir_ / "velmorin-demo.tel";
  WriteFile(real, realBytes);
  WriteFile(demo, demoBytes);
  std::filesystem::create_directories(dir_ / "config/velmorin-tel");
  std::filesystem::create_directory(dir_ / "work");
  const InFolder work(dir_ / "work");
  const std::string conf = dir_ / "config/velmorin-tel/velmorin-tel.conf";
  {
    QSettings settings(Q(conf), QSettings::IniFormat);
    WritePlace(settings, {QRect(10, 20, 403, 193), false});
    settings.setValue(QStringLiteral("Directory/File"), Q(real));
  }
  PlaceRule rule;
  rule.settings = SettingsFiles((dir_ / "config").c_str(), (dir_ / "nowhere").c_str(), nullptr);
  rule.installed = dir_ / "share/velmorin.tel";
  TVelmorinTel& window = OpenOn(DirectoryPlaces(rule));
  window.OfferDemo(demo);
  WaitForCheck();
  EXPECT_TRUE(window.lStatus.Text().startsWith(QStringLiteral("Маълумотнома файли ("))) << window.lStatus.Text().toStdString();
  Type(QStringLiteral("норбоев"));
  PressEnter();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), realBytes));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — топилди: 1"));

  // The setting names a file that is gone: said so, with the settings file, not passed over.
  std::filesystem::remove(real);
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].report.text, QStringLiteral("File not found."));
  EXPECT_TRUE(Joined(errors_[0].report.detail).contains(Q(conf))) << errors_[0].report.detail.toStdString();
  EXPECT_TRUE(errors_[0].report.offer.isEmpty()) << "the setting is to be mended, not the demo searched";

  // No setting and no file: the box names every place and offers the demo.
  std::filesystem::remove(conf);
  PressEnter();
  ASSERT_EQ(errors_.size(), 2u);
  const ErrorReport& missing = errors_[1].report;
  EXPECT_EQ(missing.text, QStringLiteral("File not found."));
  EXPECT_TRUE(Joined(missing.detail)
                  .startsWith(QStringLiteral("Файл кидирилган жойлар:\n") + Q(dir_ / "work/velmorin.tel") +
                              QChar('\n') + Q(conf) + QStringLiteral(": [Directory] File=\n") +
                              Q(dir_ / "nowhere/velmorin-tel/velmorin-tel.conf") + QStringLiteral(": [Directory] File=\n") +
                              Q(dir_ / "share/velmorin.tel") + QStringLiteral("\n\n")))
      << missing.detail.toStdString();
  EXPECT_EQ(missing.offer, QStringLiteral("Намунани очиш"));
  ASSERT_TRUE(missing.onOffer);
  missing.onOffer();
  ASSERT_TRUE(WaitUntil([&] { return window.SearchesStarted() == 4; }));
  WaitForSearch();
  WaitForCheck();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), demoBytes));
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: 2 (намуна, ёзувлар тўкима)"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — топилди: 2 (намуна)"));
  EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(demo));
  // The demo stays opened: a file put in the working directory meanwhile does not replace it.
  WriteFile(dir_ / "work/velmorin.tel", realBytes);
  PressEnter();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), demoBytes));
  EXPECT_EQ(errors_.size(), 2u);

  // Opened with a blank query: the status line says the demo is ready and its entries made up.
  window_.reset();
  TVelmorinTel& fresh = OpenOn(DirectoryPlaces(rule));
  fresh.OfferDemo(demo);
  fresh.OpenFile(demo);
  WaitForCheck();
  EXPECT_TRUE(fresh.lStatus.Text().startsWith(QStringLiteral("Намуна маълумотнома, ёзувлари тўкима ("))) << fresh.lStatus.Text().toStdString();
  EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Velmorin Tel — намуна"));
}

// What the window's settings write, and what they read from a file written by hand, the
// tools' reader reads alike: the toolkit is the oracle.
TEST(SettingsFile, ReadsWhatTheToolkitWritesAndReads) {
  TempDir dir;
  const char* written[] = {
      "/srv/tel/velmorin.tel",
      "/srv/с пробелом/тел ёзув.tel",
      " /lead and trail ",
      "/a,b;c=d.tel",
      "/quote\"back\\slash",
      "/tab\there/line\nbreak",
      "@at/first",
      "/\x01control\x1f",
      "",
  };
  int count = 0;
  for (const char* value : written) {
    SCOPED_TRACE(value);
    const std::string conf = dir / ("written" + std::to_string(++count) + ".conf");
    {
      QSettings settings(Q(conf), QSettings::IniFormat);
      WritePlace(settings, {QRect(10, 20, 403, 193), true});
      settings.setValue(QStringLiteral("Directory/File"), QString::fromUtf8(value));
      settings.setValue(QStringLiteral("Other/File"), QStringLiteral("not this one"));
    }
    EXPECT_EQ(IniValue(ReadFile(conf), "Directory", "File"), std::string(value)) << ReadFile(conf);
  }
  // By hand: blanks around '=', comments, quotes, escapes, a line ended by a backslash, the
  // last of two, a group given twice; each as the toolkit reads it.
  const char* byHand[] = {
      "[Directory]\nFile=/srv/tel/velmorin.tel\n",
      "[Directory]\r\nFile = /srv/tel/velmorin.tel \r\n",
      "\xEF\xBB\xBF; the city's directory\n# also a comment\n[Directory]\nFile=/srv/a b/тел.tel ; the new one\n",
      "[Directory]\nFile=\"  /quoted; kept, \\\"all\\\" \"\n",
      "[Directory]\nFile=/esc\\x41\\101\\t\\\\z\n",
      "[Directory]\nFile=/first\\\n  /second\n",
      "[Directory]\nFile=/one\nFile=/two\n",
      "[Directory]\nFile=/one\n[Window]\nFile=/no\n[Directory]\nFile=/three\n",
      "[General]\nFile=/top\n[Directory]\nOther=1\n",
      "[Window]\nmaximized=false\n",
      "  [Directory]  \n  File=/indented\n",
      "[Directory]\nFile=\n",
      "[Directory]\nFile=@String(/named)\n",
  };
  int byHandCount = 0;
  for (const char* text : byHand) {
    SCOPED_TRACE(text);
    // A file of its own each: the toolkit keeps what it read of a file for a while.
    const std::string own = dir / ("hand" + std::to_string(++byHandCount) + ".conf");
    WriteFile(own, text);
    const QSettings settings(Q(own), QSettings::IniFormat);
    const QVariant toolkit = settings.value(QStringLiteral("Directory/File"));
    const std::optional<std::string> ours = IniValue(text, "Directory", "File");
    EXPECT_EQ(ours.has_value(), toolkit.isValid());
    if (ours) {
      EXPECT_EQ(Q(*ours), toolkit.toString());
    }
  }
}

}  // namespace
}  // namespace velmorin::testing

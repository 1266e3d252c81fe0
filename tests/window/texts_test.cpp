// The window's texts in every language: the error box's first line, paths broken only at a
// slash, the box over the window, the status line's count always in sight, captions that fit
// the title bar, and the toolkit's own menu in the user's language.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "directory/base/error.h"
#include "tests/window/fixture.h"
#include "window/toolkit/application.h"
#include "window/status/error_box.h"
#include "window/texts/language.h"
#include "window/status/outcome.h"
#include "window/status/search_notes.h"
#include "window/texts/texts.h"

namespace velmorin::testing {
namespace {

// The languages the window speaks, by a locale that asks for each; C stands for every
// language without a translation.
const char* const Locales[] = {"C.UTF-8", "en_GB.UTF-8", "ru_RU.UTF-8", "uz_UZ.UTF-8", "uz_UZ.UTF-8@cyrillic"};

TEST(ErrorTexts, FirstLineIsTheLanguagesOwnAboveTheSystemsEnglish) {
  const std::string path = "/srv/velmorin.tel";
  const DirectoryError errors[] = {
      {Failure::Open, ENOENT, path}, {Failure::Open, EACCES, path},
      {Failure::Open, EISDIR, path}, DirectoryError::Overlong(0, 1048576, path),
      {Failure::Read, EIO, path},    {Failure::Read, EOVERFLOW, path},
  };
  // One row a kind of error, one column a language, in the order of Locales.
  const char* const shown[][5] = {
      {"File not found.", "File not found.", "Файл не найден.\nFile not found.", "Fayl topilmadi.\nFile not found.",
       "Файл топилмади.\nFile not found."},
      {"Access denied.", "Access denied.", "Доступ запрещён.\nAccess denied.", "Ruxsat yoʻq.\nAccess denied.",
       "Рухсат йўқ.\nAccess denied."},
      {"Is a directory, not a file.", "Is a directory, not a file.",
       "Это папка, а не файл.\nIs a directory, not a file.", "Bu fayl emas, papka.\nIs a directory, not a file.",
       "Бу файл эмас, папка.\nIs a directory, not a file."},
      // The record's offset, in the system's words: a figure has no translation of its own.
      {"Record at byte 0 is longer than 1048576 bytes: not a directory file.",
       "Record at byte 0 is longer than 1048576 bytes: not a directory file.",
       "Это не файл справочника.\nRecord at byte 0 is longer than 1048576 bytes: not a directory file.",
       "Maʼlumotnoma fayli emas.\nRecord at byte 0 is longer than 1048576 bytes: not a directory file.",
       "Маълумотнома файли эмас.\nRecord at byte 0 is longer than 1048576 bytes: not a directory file."},
      {"Read error.", "Read error.", "Ошибка чтения.\nRead error.", "Oʻqish xatosi.\nRead error.",
       "Ўқиш хатоси.\nRead error."},
      // A message no translation knows stays the system's alone.
      {"Value too large for defined data type.", "Value too large for defined data type.",
       "Value too large for defined data type.", "Value too large for defined data type.",
       "Value too large for defined data type."},
  };
  // What the box says to do about a denied access, and the status line's note after a missing file.
  const char* const access[] = {
      "Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.",
      "Reading the file needs read permission on it. The administrator can give it.",
      "Нужно право на чтение файла. Дать его может администратор.",
      "Faylni oʻqish uchun ruxsat kerak. Uni administrator berishi mumkin.",
      "Файлни ўқиш учун рухсат керак. Уни администратор бериши мумкин.",
  };
  const char* const note[] = {
      "Кидирув бажарилмади: File not found.", "Search failed: File not found.",
      "Поиск не удался: Файл не найден.",     "Qidiruv bajarilmadi: Fayl topilmadi.",
      "Қидирув бажарилмади: Файл топилмади.",
  };
  for (std::size_t l = 0; l < std::size(Locales); ++l) {
    SCOPED_TRACE(Locales[l]);
    const WindowLanguage language(Locales[l]);
    for (std::size_t e = 0; e < std::size(errors); ++e) {
      EXPECT_EQ(ReportFor(errors[e], "T").text, QString::fromUtf8(shown[e][l])) << errors[e].what();
    }
    EXPECT_TRUE(ReportFor(errors[1], "T").detail.endsWith(QChar('\n') + QString::fromUtf8(access[l])));
    EXPECT_EQ(FailureNote(ReportFor(errors[0], "T")), QString::fromUtf8(note[l]));
  }
}

// Measures a text by its length, so that the cases read as they break.
int Characters(const QString& text) { return static_cast<int>(text.size()); }

TEST(ErrorTexts, APathBreaksOnlyAfterASlash) {
  const struct {
    const char* path;
    int width;
    QStringList lines;
  } cases[] = {
      {"", 10, {}},
      {"velmorin.tel", 5, {"velmorin.tel"}},
      {"/", 5, {"/"}},
      {"/srv/velmorin.tel", 40, {"/srv/velmorin.tel"}},
      {"/home/user/velmorin.tel", 12, {"/home/user/", "velmorin.tel"}},
      {"/home/user/velmorin.tel", 11, {"/home/user/", "velmorin.tel"}},
      {"/home/user/velmorin.tel", 10, {"/home/", "user/", "velmorin.tel"}},
      // A folder name wider than a line keeps a line of its own, whole, hyphens and all.
      {"/srv/velmorin-tel-shared-data/x", 10, {"/srv/", "velmorin-tel-shared-data/", "x"}},
      {"/a/b/c/", 4, {"/a/", "b/c/"}},
      {"//twice//", 3, {"//", "twice/", "/"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BreakPath(QString::fromUtf8(c.path), c.width, Characters), c.lines) << c.path << " " << c.width;
  }
}

TEST(ErrorTexts, RandomPathsBreakOnlyAtSlashesAndFillEachLine) {
  std::mt19937 random(20);
  const QString letters = QStringLiteral("/ab-.я");
  for (int round = 0; round < 3000; ++round) {
    QString path;
    for (int n = std::uniform_int_distribution(0, 40)(random); n > 0; --n) {
      path += letters[std::uniform_int_distribution<qsizetype>(0, letters.size() - 1)(random)];
    }
    const int width = std::uniform_int_distribution(1, 16)(random);
    const QStringList lines = BreakPath(path, width, Characters);
    SCOPED_TRACE(path.toStdString() + " " + std::to_string(width));
    ASSERT_EQ(lines.join(QString()), path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      ASSERT_FALSE(lines[i].isEmpty());
      if (i + 1 < lines.size()) {
        ASSERT_TRUE(lines[i].endsWith(QChar('/')));
        // Greedy: the next line's first part did not fit on this one.
        const QString next = lines[i + 1].section(QChar('/'), 0, 0) + (lines[i + 1].contains(QChar('/')) ? "/" : "");
        ASSERT_GT(Characters(lines[i] + next), width);
      }
      // Too wide only where one part is on its own.
      if (Characters(lines[i]) > width) {
        ASSERT_LE(lines[i].count(QChar('/')) - (lines[i].endsWith(QChar('/')) ? 1 : 0), 0) << lines[i].toStdString();
      }
    }
  }
}

// What the modal box was like when it showed.
struct SeenBox {
  QWidget* parent = nullptr;
  QRect box;
  QString detail;
  int detailWidth = 0;  // the width the box gives its detail
  QFont font;
  bool seen = false;
};

TEST_F(WindowTest, TheBoxSitsOverTheWindowAndTheStatusKeepsANoteAfterIt) {
  // A long path of hyphenated folder names, which the toolkit would break at a hyphen.
  std::filesystem::path folder = dir_.path();
  for (const char* name : {"velmorin-tel-shared-data", "city-directory-2026-edition", "not-yet-delivered-here"}) {
    folder /= name;
  }
  std::filesystem::create_directories(folder);
  TVelmorinTel& window = OpenOn((folder / "velmorin.tel").string());
  TApplication::Instance()->SetErrorDisplay(nullptr);  // the real box
  window.move(300, 200);
  SeenBox seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen.seen = true;
    seen.parent = box->parentWidget();
    seen.box = box->frameGeometry();
    seen.detail = box->informativeText();
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text() == box->informativeText()) {
        seen.detailWidth = label->contentsRect().width();
        seen.font = label->font();
      }
    }
    poll.stop();
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  Type(QStringLiteral("азиз"));
  PressEnter();
  ASSERT_TRUE(seen.seen) << "no box showed";
  EXPECT_EQ(seen.parent, &window);
  EXPECT_TRUE(window.frameGeometry().contains(seen.box.center()))
      << "box centred at " << seen.box.center().x() << "," << seen.box.center().y();
  // Each line of the path fits the box's detail as it is, so the toolkit breaks none again.
  const QFontMetrics metrics(seen.font);
  // The heading, the path's lines (those after the first indented), a blank line, the help.
  const QStringList lines = seen.detail.split(QChar('\n'));
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("Файл кидирилган жой:"));
  EXPECT_TRUE(lines[lines.size() - 2].isEmpty());
  QString path;
  for (qsizetype i = 1; i + 2 < lines.size(); ++i) {
    EXPECT_LE(metrics.horizontalAdvance(lines[i]), seen.detailWidth) << lines[i].toStdString();
    EXPECT_TRUE(lines[i].endsWith(QChar('/')) || i + 3 == lines.size()) << lines[i].toStdString();
    EXPECT_EQ(lines[i].startsWith(QString::fromUtf8(PathIndent)), i > 1) << lines[i].toStdString();
    path += i > 1 ? lines[i].sliced(qstrlen(PathIndent)) : lines[i];
  }
  EXPECT_GT(lines.size(), 5) << "the path was not broken";
  EXPECT_EQ(path.toStdString(), (folder / "velmorin.tel").lexically_normal().string());
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирув бажарилмади: File not found."));
  // Until the next search.
  Store(StoredUtf8({"234-56-78 АЗИЗ"}));
  OpenOn(file_);
  Type(QStringLiteral("азиз"));
  PressEnter();
  EXPECT_EQ(window_->lStatus.Text(), QStringLiteral("Топилди: 1"));
}

// A feed after a search that listed lines entries, similar ones or not, cut at the bound or not.
struct Fed {
  explicit Fed(bool similar, int records, std::size_t bound = ShownCharsBound) : feed(list, {}, bound) {
    if (similar) feed.BeginSimilar();
    for (int i = 0; i < records && feed.Record({"212-00-01 NORBOEV AZIZ"}) == SinkReply::GoOn; ++i) {
    }
    feed.Finish();
  }
  QPlainTextEdit list;
  ResultFeed feed;
};

TEST_F(WindowTest, AtTheDesignedWidthTheStatusLineAlwaysShowsTheCount) {
  const QString query = QStringLiteral("Норбоева Дилноза Чилонзорская");  // three words, as typed
  for (const char* locale : Locales) {
    SCOPED_TRACE(locale);
    const WindowLanguage language(locale);
    TVelmorinTel& window = Open();
    ASSERT_EQ(window.width(), 403);
    const Fed similar(true, 193);
    const Fed cut(false, 80000, 22253 * 23);  // a broad query past the bound
    const Fed many(false, 71479);
    const Fed similarCut(true, 80000, 22253 * 23);
    const struct {
      QString text;
      QString count;
    } cases[] = {
        {StatusAfter(similar.feed, query), QStringLiteral("193")},
        {StatusAfter(cut.feed, query), Grouped(cut.feed.Lines())},
        {StatusAfter(similarCut.feed, query), Grouped(similarCut.feed.Lines())},
        {StatusAfter(similarCut.feed, query), Grouped(similarCut.feed.Found())},
        // Stopped past the bound: how many the list shows, of how many found.
        {StoppedStatus(cut.feed), Grouped(cut.feed.Kept())},
        {StoppedStatus(cut.feed), Grouped(cut.feed.Found())},
        {StatusAfter(many.feed, query), Grouped(many.feed.Lines())},
        {StoppedStatus(many.feed), Grouped(many.feed.Found())},
        {Tr(texts::SearchingShare).arg(99), QStringLiteral("99")},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text.toStdString());
      window.lStatus.Show(c.text);
      const QString shown = window.lStatus.text();
      EXPECT_TRUE(shown.contains(c.count)) << shown.toStdString();
      EXPECT_LE(window.lStatus.fontMetrics().horizontalAdvance(shown), window.lStatus.contentsRect().width());
      // What is cut short is whole in the tool tip; assistive tools hear it whole always.
      EXPECT_EQ(window.lStatus.toolTip(), shown == c.text ? QString() : c.text);
      EXPECT_EQ(QAccessible::queryAccessibleInterface(&window.lStatus)->text(QAccessible::Name), c.text);
    }
    window_.reset();
  }
}

// Openbox's title bar, as its default configuration draws it: "sans" 8 point bold, which
// fontconfig resolves to DejaVu Sans Bold. At the designed 403 pixels the title, centred, has
// 295 pixels between the window's icon and its buttons (measured in a screenshot under Xvfb:
// longer titles were cut there, "Velmorin Tel" alone was 78 pixels wide). The title bar's text
// renderer measures a little wider than the toolkit: the Russian caption it cut measures 294
// here, so the captions keep 5 % clear of the room.
constexpr int TitleRoom = 280;

TEST(Captions, EveryCaptionFitsTheTitleBarOfTheDesignedWidth) {
  QFont title(QStringLiteral("sans"), 8, QFont::Bold);
  const QFontMetrics metrics(title);
  if (!QFontInfo(title).family().startsWith(QStringLiteral("DejaVu Sans"))) {
    GTEST_SKIP() << "the title bar's font is " << QFontInfo(title).family().toStdString();
  }
  ASSERT_NEAR(metrics.horizontalAdvance(QStringLiteral("Velmorin Tel")), 78, 2) << "not the title bar's font size";
  // The Russian caption openbox cut before, for the measure.
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Velmorin Tel — найдено похожих записей: 193")), TitleRoom);
  for (const char* locale : Locales) {
    SCOPED_TRACE(locale);
    const WindowLanguage language(locale);
    const Fed similar(true, 22253);
    const Fed similarCut(true, 80000, 22253 * 23);
    // Totals of up to six digits: a broad query of a million-entry directory.
    const Fed cut(false, 999999, 22253 * 23);
    const Fed many(false, 971479);
    for (const QString& caption : {CaptionAfter(similar.feed), CaptionAfter(similarCut.feed), CaptionAfter(cut.feed),
                                   CaptionAfter(many.feed), StoppedCaption(many.feed), StoppedCaption(cut.feed)}) {
      EXPECT_LE(metrics.horizontalAdvance(caption), TitleRoom) << caption.toStdString();
    }
    // A caption with a note leaves room for a count of four digits: the title bar elides the
    // middle of a wider one, the count with it. Past the bound the counts fill the room alone.
    const Fed few(false, 9999);
    const Fed similarFew(true, 9999);
    const Fed none(false, 0);
    const SearchNotes shiftUntold{.shiftUntold = true, .shiftUsed = 5};
    const SearchNotes sourceCut{.sourceCut = true};
    const SearchNotes needRewind{.needRewind = true};
    for (const QString& noted : {CaptionWithNotes(CaptionAfter(few.feed), sourceCut),
                                 CaptionWithNotes(CaptionAfter(few.feed), shiftUntold),
                                 CaptionWithNotes(CaptionAfter(similarFew.feed), sourceCut),
                                 CaptionWithNotes(CaptionAfter(similarFew.feed), shiftUntold),
                                 CaptionWithNotes(StoppedCaption(few.feed), sourceCut),
                                 CaptionWithNotes(StoppedCaption(few.feed), shiftUntold),
                                 CaptionWithNotes(CaptionAfter(none.feed), shiftUntold),
                                 CaptionWithNotes(CaptionAfter(none.feed), needRewind)}) {
      EXPECT_LE(metrics.horizontalAdvance(noted), TitleRoom) << noted.toStdString();
    }
  }
}

TEST(Language, TheToolkitsOwnMenuSpeaksRussianWhereItsTranslationIsInstalled) {
  const QString installed = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
  if (!QFileInfo::exists(installed)) GTEST_SKIP() << "no " << installed.toStdString();
  {
    const WindowLanguage language("ru_RU.UTF-8");
    EXPECT_NE(QCoreApplication::translate("QWidgetTextControl", "Select All"), QStringLiteral("Select All"));
  }
  EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Select All"), QStringLiteral("Select All"));
}

}  // namespace
}  // namespace velmorin::testing

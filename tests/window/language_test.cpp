// The window in the user's language, and what assistive tools learn of its controls.
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/time.h>

#include <QAccessible>
#include <QTest>
#include <QTranslator>

#include "directory/base/error.h"
#include "tests/window/fixture.h"
#include "tests/window/slow_source.h"
#include "window/status/error_box.h"
#include "window/texts/language.h"
#include "window/texts/texts.h"

namespace velmorin::testing {
namespace {

// Checks which translation a locale name or a LANGUAGE list selects, and that the window, its
// dates, its status texts and its accessible names then follow it. The first tests run tables of
// names through TranslationFor and ChosenLocale without a window. The tests that switch the
// window's language set the environment through LocaleScope, build a WindowLanguage from it, open
// the window while that object lives and destroy the window before it goes. Others load the
// translation resources directly and compare them, text by text, with the source strings, which
// the window shows where no translation applies.
TEST(Language, TranslationForEachLocaleName) {
  const struct {
    const char* locale;
    // Empty where no translation applies. The names eng and rus are in the table because a
    // language code has to match whole: comparing only the first two letters would turn eng into
    // en.
    const char* translation;
  } cases[] = {
      // clang-format off
      {"ru_RU.UTF-8", "ru"}, {"ru_UA", "ru"}, {"ru", "ru"},
      {"uz_UZ.UTF-8", "uz_Latn"}, {"uz_UZ", "uz_Latn"}, {"uz_UZ.utf8@latin", "uz_Latn"}, {"uz-Latn-UZ", "uz_Latn"},
      {"uz_UZ.UTF-8@cyrillic", "uz_Cyrl"}, {"uz_UZ@cyrillic", "uz_Cyrl"}, {"uz-Cyrl", "uz_Cyrl"},
      {"en_US", "en"}, {"en_GB.UTF-8", "en"}, {"en", "en"}, {"eng", ""},
      {"C.UTF-8", ""}, {"C", ""}, {"POSIX", ""}, {"", ""}, {"de_DE.UTF-8", ""}, {"rus", ""},
      // clang-format on
  };
  // For Uzbek the name also decides the script, Latin unless it says otherwise. The script may
  // come as a modifier or as a subtag: uz_UZ.UTF-8@cyrillic and uz-Cyrl both give uz_Cyrl, plain
  // uz_UZ gives uz_Latn.
  for (const auto& c : cases) {
    EXPECT_EQ(TranslationFor(c.locale), QString::fromUtf8(c.translation)) << c.locale;
  }
}

// ChosenLocale settles on one name from the list and the messages locale, and TranslationFor turns
// that name into a translation, so each row runs the two in sequence.
TEST(Language, TheLanguageListIsReadAsGettextReadsIt) {
  const struct {
    const char* language;  // LANGUAGE
    const char* locale;    // the messages locale
    const char* translation;
  } cases[] = {
      // clang-format off
      {"ru:en", "en_US.UTF-8", "ru"}, {"en:ru", "ru_RU.UTF-8", "en"}, {"uz:ru", "en_US.UTF-8", "uz_Latn"},
      {"uz@cyrillic:ru", "ru_RU.UTF-8", "uz_Cyrl"}, {"uz_UZ@cyrillic", "en_US.UTF-8", "uz_Cyrl"},
      {"uz_UZ.UTF-8@cyrillic", "en_US", "uz_Cyrl"}, {"uz_UZ:ru", "en_US", "uz_Latn"}, {"en_GB:ru", "uz_UZ", "en"},
      // Entries without a translation are passed over; none with one: the source texts.
      {"de:fr:ru", "en_US.UTF-8", "ru"}, {"de:fr", "ru_RU.UTF-8", ""}, {"::ru:", "en_US", "ru"},
      // An entry C ends the list.
      {"C:ru", "en_US.UTF-8", ""}, {"de:POSIX:ru", "en_US.UTF-8", ""},
      // In the C locale the list is not read at all.
      {"ru:en", "C", ""}, {"ru:en", "C.UTF-8", ""}, {"ru", "POSIX", ""}, {"ru", "", ""}, {"uz", "C.utf8", ""},
      // No list: the messages locale, as before.
      {"", "ru_RU.UTF-8", "ru"}, {"", "uz_UZ@cyrillic", "uz_Cyrl"}, {"", "de_DE.UTF-8", ""},
      // clang-format on
  };
  for (const auto& c : cases) {
    // A list that is read replaces the messages locale even when no entry has a translation: de:fr
    // under ru_RU.UTF-8 gives the source texts, not Russian.
    EXPECT_EQ(TranslationFor(ChosenLocale(c.language, c.locale)), QString::fromUtf8(c.translation))
        << "LANGUAGE=" << c.language << " locale " << c.locale;
  }
}

// The date depends on the region as well as the language: en_US and en_GB share the translation
// en, yet the first puts the month before the day and the second the day before the month.
TEST(Language, DatesNameTheMonthInTheWindowsLanguage) {
  const struct {
    const char* locale;
    const char* date;  // 4 January 2027, as the language's CLDR long form writes it without the weekday
  } cases[] = {
      {"C.UTF-8", "04 январ, 2027"},  // the source texts' Uzbek in Cyrillic
      {"de_DE.UTF-8", "04 январ, 2027"},  {"uz_UZ.UTF-8@cyrillic", "04 январ, 2027"},
      {"uz_UZ.UTF-8", "4-yanvar, 2027"},  {"ru_RU.UTF-8", "4 января 2027 г."},
      {"en_US.UTF-8", "January 4, 2027"}, {"en_GB.UTF-8", "4 January 2027"},
      {"en", "January 4, 2027"},
  };
  for (const auto& c : cases) {
    // Built anew for each row and gone at the end of the pass, so no date is formed under the
    // language of the row before.
    const WindowLanguage language(c.locale);
    // A day below ten brings out the padding: the source texts and Cyrillic Uzbek write 04, the
    // other languages 4.
    EXPECT_EQ(WindowDate(QDate(2027, 1, 4)), QString::fromUtf8(c.date)) << c.locale;
  }
}

// Sets the messages locale as a user's session does, and puts the test's back at the end.
class LocaleScope {
 public:
  // Clears the four variables before setting LANG, so that a value in the environment of whoever
  // runs the tests cannot override the one wanted here.
  explicit LocaleScope(const char* lang) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      const char* value = std::getenv(variable);
      // The value is copied into a string because the pointer from getenv may not survive the
      // unsetenv below. An unset variable is kept as nullopt, apart from one set to an empty
      // string.
      saved_.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(variable);
    }
    // Has to follow the loop, which unsets LANG too. LANG is also the weakest of the locale
    // variables, so a test can still override it by setting another one.
    setenv("LANG", lang, 1);
  }
  // Also undoes what a test itself set among the four variables while the scope was alive, such as
  // LC_ALL or LANGUAGE.
  ~LocaleScope() {
    for (const auto& [variable, value] : saved_) {
      if (value) setenv(variable, value->c_str(), 1);
      else unsetenv(variable);
    }
  }

 private:
  // The names point to string literals, which last for the whole program; the values are owned
  // copies.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Each step sets a stronger variable and leaves the weaker ones in place, so the expected value
// shows precedence: LC_ALL before LC_MESSAGES before LANG.
TEST(Language, MessagesLocaleIsChosenAsTheCLibraryDoes) {
  const LocaleScope scope("ru_RU.UTF-8");
  EXPECT_EQ(MessagesLocale(), "ru_RU.UTF-8");
  setenv("LC_MESSAGES", "uz_UZ.UTF-8", 1);
  EXPECT_EQ(MessagesLocale(), "uz_UZ.UTF-8");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(MessagesLocale(), "C.UTF-8");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  // The fallback goes to the next variable in the order, LC_MESSAGES, and not straight to LANG,
  // which still holds ru_RU.UTF-8.
  EXPECT_EQ(MessagesLocale(), "uz_UZ.UTF-8");
}

// The texts expected under one locale, in UTF-8. WindowSpeaksTheLanguageOfTheLocale walks the rows
// and compares each field with what the window or an error report says.
struct Spoken {
  const char* lang;
  const char* prompt;
  const char* button;
  const char* found;
  // The part of the window title after the program's name and dash; it begins in lower case,
  // unlike the status text.
  const char* foundCaption;
  const char* none;
  // The closing sentences of an error report's detail; what comes before them is not compared.
  const char* help;
  const char* queryName;
  // The count is 0 because the test stops the search before its first read has returned.
  const char* stopped;
  const char* stoppedCaption;
  const char* missing;  // the start-up status of a missing file, before its path
};

// The strings are matched to the fields of Spoken by position alone. All are of one type, so a
// field added in the middle would shift the later texts without a compile error unless each row
// gets its new string in the same place.
const Spoken Languages[] = {
    {"ru_RU.UTF-8", "Введите номер телефона, фамилию или адрес", "Найти", "Найдено: 1", "найдено: 1",
     "Ничего не найдено (похожих записей тоже нет)",
     "Файл справочника velmorin.tel должен лежать в этой папке. Положить его туда может администратор.", "Запрос",
     "Поиск остановлен, найдено: 0", "остановлено: 0", "Файл справочника не найден: "},
    {"en_US.UTF-8", "Enter a telephone number, a surname or an address", "Search", "Found: 1", "found: 1",
     "Nothing found (no similar entries either)",
     "The directory file velmorin.tel must be in this folder. The administrator can put it there.", "Query",
     "Search stopped, found: 0", "stopped: 0", "Directory file not found: "},
    {"uz_UZ.UTF-8", "Telefon raqamini yoki familiyani yoki manzilni kiriting", "Qidirish", "Topildi: 1", "topildi: 1",
     "Hech narsa topilmadi (oʻxshash yozuvlar ham topilmadi)",
     "Maʼlumotnoma fayli velmorin.tel shu papkada boʻlishi kerak. Uni u yerga administrator qoʻyishi mumkin.", "Soʻrov",
     "Qidiruv toʻxtatildi, topildi: 0", "toʻxtatildi: 0", "Maʼlumotnoma fayli topilmadi: "},
    {"uz_UZ.UTF-8@cyrillic", "Телефон рақамини ёки фамилияни ёки манзилни киритинг", "Қидириш", "Топилди: 1",
     "топилди: 1", "Ҳеч нарса топилмади (ўхшаш ёзувлар ҳам топилмади)",
     "Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор қўйиши мумкин.", "Сўров",
     "Қидирув тўхтатилди, топилди: 0", "тўхтатилди: 0", "Маълумотнома файли топилмади: "},
    // The source texts, for C and every language without a translation.
    {"C.UTF-8", "Телефон ракамини ёки фамилияни ёки адресни киритинг", "Кидириш", "Топилди: 1", "топилди: 1",
     "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)",
     "Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.", "Сўров",
     "Кидирув тўхтатилди, топилди: 0", "тўхтатилди: 0", "Маълумотнома файли топилмади: "},
    {"de_DE.UTF-8", "Телефон ракамини ёки фамилияни ёки адресни киритинг", "Кидириш", "Топилди: 1", "топилди: 1",
     "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)",
     "Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.", "Сўров",
     "Кидирув тўхтатилди, топилди: 0", "тўхтатилди: 0", "Маълумотнома файли топилмади: "},
};

// Takes one window session through each language: start on a missing file, a search that finds an
// entry, one that finds nothing, an error report, and a search stopped by Escape.
TEST_F(WindowTest, WindowSpeaksTheLanguageOfTheLocale) {
  Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"}));
  for (const Spoken& l : Languages) {
    SCOPED_TRACE(l.lang);
    // Comes before the WindowLanguage because MessagesLocale reads the environment this sets.
    // Destruction runs the other way, so the language object goes before the old environment
    // returns.
    const LocaleScope scope(l.lang);
    const WindowLanguage language(MessagesLocale());
    // Nothing creates this file, so the start-up check has to report it as missing, with its path.
    const std::string none = dir_ / "none.tel";
    EXPECT_EQ(OpenOn(none).lStatus.Text(), QString::fromUtf8(l.missing) + QString::fromStdString(none));
    TVelmorinTel& window = Open();
    EXPECT_EQ(window.Label1.text(), QString::fromUtf8(l.prompt));
    EXPECT_EQ(window.bSearch.text(), QString::fromUtf8(l.button));
    EXPECT_EQ(window.eSearch.accessibleName(), QString::fromUtf8(l.queryName));
    Type(QStringLiteral("норбоев"));
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QString::fromUtf8(l.found));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — ") + QString::fromUtf8(l.foundCaption));
    // Neither matches nor resembles the single stored entry, so the status must also say that no
    // similar entries exist.
    Type(QStringLiteral("йул"));
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QString::fromUtf8(l.none));
    const ErrorReport report = ReportFor(DirectoryError(Failure::Open, ENOENT, "/srv/velmorin.tel"), "T");
    // The system's message is expected in English under every locale. Comparing only the end
    // leaves room for a translated line before it.
    EXPECT_TRUE(report.text.endsWith(QStringLiteral("File not found."))) << report.text.toStdString();
    EXPECT_TRUE(report.detail.endsWith(QString::fromUtf8(l.help))) << report.detail.toStdString();
    // Escape while the search waits at its first read.
    Gate gate;
    // The hook runs on the search's thread and refers to the local gate, so the search has to be
    // over before this pass of the loop ends. The checks below go through window_ because this
    // call opens another window.
    OpenOn(file_, {}, ShownCharsBound,
           SlowOpener(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"}), 64, [&](int, int) { gate.Hold(); }));
    Type(QStringLiteral("норбоев"));
    // The key is sent directly because PressEnter waits for the search to end, which it cannot do
    // while the gate holds its read.
    QTest::keyClick(&window_->eSearch, Qt::Key_Return);
    while (!gate.Reached()) QTest::qWait(1);
    QTest::keyClick(&window_->eSearch, Qt::Key_Escape);
    // Checked before the gate opens: the window reports the stop at once and does not wait for the
    // thread held at its read.
    EXPECT_EQ(window_->lStatus.Text(), QString::fromUtf8(l.stopped));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velmorin Tel — ") + QString::fromUtf8(l.stoppedCaption));
    // Has to come before WaitForSearch, which would otherwise wait for a thread that the closed
    // gate still holds.
    gate.Open();
    WaitForSearch();
    // The window goes while the language object and the environment of this pass are still in
    // force.
    window_.reset();
  }
}

// Here LANG asks for English and LANGUAGE for Russian first. Russian has to win both for the
// captions and for the date in the status line.
TEST_F(WindowTest, TheDesktopsLanguageListChoosesTheWindowsLanguage) {
  Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"}));
  const timeval times[2] = {{1799064000, 0}, {1799064000, 0}};  // 4 January 2027, noon UTC
  // The time is set after Store, since writing the file would give it a new one, and before Open,
  // since the start-up status shows the date. Noon UTC is still 4 January in zones up to twelve
  // hours behind and less than twelve ahead.
  ASSERT_EQ(::utimes(file_.c_str(), times), 0);
  const LocaleScope scope("en_US.UTF-8");
  setenv("LANGUAGE", "ru:en", 1);
  // WindowLocaleName takes LANGUAGE into account. MessagesLocale, used in the test above, would
  // give en_US.UTF-8 here.
  const WindowLanguage language(WindowLocaleName());
  TVelmorinTel& window = Open();
  EXPECT_EQ(window.bSearch.text(), QStringLiteral("Найти"));
  EXPECT_EQ(window.lStatus.Text(),
            QStringLiteral("Файл справочника (4 января 2027 г.): ") + QString::fromStdString(file_));
  // Explicit because window_ belongs to the fixture and would otherwise outlive the local language
  // object and scope.
  window_.reset();
}

// Every text of the window, for the check that each translation has them all.
const char* const AllTexts[] = {
    texts::Prompt,
    texts::SearchButton,
    texts::FoundCount,
    texts::FoundCaption,
    texts::ShownOfTotal,
    texts::FoundShown,
    texts::MoreEntries,
    texts::Searching,
    texts::SearchingShare,
    texts::NothingFound,
    texts::SimilarNote,
    texts::SimilarCount,
    texts::SimilarShownOfTotal,
    texts::SimilarShown,
    texts::StoppedCount,
    texts::StoppedCaption,
    texts::StoppedShown,
    texts::StoppedShownCaption,
    texts::SearchingSimilarShare,
    texts::NoteShiftUntold,
    texts::NoteShiftUntoldBrief,
    texts::NoteSourceCut,
    texts::NoteSourceCutBrief,
    texts::NoteNeedRewind,
    texts::NoteNeedRewindBrief,
    texts::NoteNoSimilar,
    texts::SearchedFile,
    texts::FileReady,
    texts::FileMissing,
    texts::FileUnreadable,
    texts::FileNotAFile,
    texts::KindFolder,
    texts::KindPipe,
    texts::KindDevice,
    texts::KindSocket,
    texts::KindSpecial,
    texts::FileEmpty,
    texts::FileNotDirectory,
    texts::FileNotFound,
    texts::PathNotFound,
    texts::AccessDenied,
    texts::IsADirectory,
    texts::TooManyOpenFiles,
    texts::ReadError,
    texts::UnknownError,
    texts::NotADirectoryFile,
    texts::LookedIn,
    texts::LookedInBoth,
    texts::MissingFileHelp,
    texts::MissingBothHelp,
    texts::AccessHelp,
    texts::NotDirectoryHelp,
    texts::SearchFailed,
    texts::PanelName,
    texts::PanelDescription,
    texts::PromptDescription,
    texts::QueryName,
    texts::QueryDescription,
    texts::ButtonDescription,
    texts::ResultsName,
    texts::ResultsDescription,
    texts::StatusName,
    texts::StatusDescription,
    texts::OneCharacterWaits,
    texts::AboutTitle,
    texts::AboutSize,
    texts::AboutDate,
    texts::AboutEntries,
    texts::AboutCounting,
    texts::AboutVerdict,
    texts::AboutLicence,
    texts::VerdictDirectory,
    texts::VerdictMissing,
    texts::VerdictUnreadable,
    texts::VerdictNotAFile,
    texts::VerdictEmpty,
    texts::VerdictNotDirectory,
    texts::CopyNumber,
    texts::CopyEntry,
};

// The Cyrillic Uzbek text with the letters the source's code page lacks written as the source
// writes them, and the word the source borrows for the address.
QString AsTheCodePageSpellsIt(QString text) {
  // Both cases of three letters. Ў is not among them, as the source texts write it themselves.
  const std::pair<char16_t, char16_t> letters[] = {{u'Қ', u'К'}, {u'қ', u'к'}, {u'Ғ', u'Г'},
                                                   {u'ғ', u'г'}, {u'Ҳ', u'Х'}, {u'ҳ', u'х'}};
  // The mapping works in this direction only: К in a source text may stand for either К or Қ, so
  // the proper spelling cannot be derived from the source.
  for (const auto& [proper, stand] : letters) text.replace(QChar(proper), QChar(stand));
  // Replaces the stem wherever it occurs, so endings stay: манзилни becomes адресни, as in the
  // prompt.
  return text.replace(QStringLiteral("манзил"), QStringLiteral("адрес"));
}

// Words Russian shares with the source.
bool SameInRussian(const QString& language, const char* text) {
  // Compares addresses, not characters. This holds because AllTexts carries the very pointers of
  // the texts constants; a copy of the same string would not be recognised.
  return language == QStringLiteral("ru") && (text == texts::KindFolder || text == texts::KindPipe ||
                                              text == texts::KindSocket || text == texts::AboutLicence);
}

// A text added to the window is covered here only once it is listed in AllTexts.
TEST(Language, EachTranslationHasEveryTextWithItsPlaceholders) {
  for (const char* name : {"ru", "en", "uz_Latn", "uz_Cyrl"}) {
    SCOPED_TRACE(name);
    const QString language = QString::fromUtf8(name);
    QTranslator translator;
    // Stops the test if the resource is absent; otherwise each lookup would come back empty and
    // bury the cause under a failure for every text.
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/velmorin-tel_") + language));
    for (const char* text : AllTexts) {
      const QString source = QString::fromUtf8(text);
      // Asks the translator itself, without installing it. It returns an empty string for a text
      // it lacks, where a lookup through the application would fall back to the source and hide
      // the gap.
      const QString translated = translator.translate(texts::Context, text);
      EXPECT_FALSE(translated.isEmpty()) << text;
      // The system's English messages are their own English translation.
      const bool english = source.front() < QChar(0x80);
      if (language == QStringLiteral("uz_Cyrl")) {
        // Only the spelling differs from the source's, except for the system's messages.
        if (!english) {
          // The translation is brought back to the source's spelling and must then be identical,
          // so any change of wording in only one of the two fails here.
          EXPECT_EQ(AsTheCodePageSpellsIt(translated), source) << translated.toStdString();
        }
      } else if ((!english || language != QStringLiteral("en")) && !SameInRussian(language, text)) {
        // A translation equal to its source is taken for an entry copied but never translated. The
        // exceptions are English messages in the English translation and the words listed in
        // SameInRussian.
        EXPECT_NE(translated, source) << text;
      }
      // A lost mark would leave a count or name out of the finished text. Only presence is
      // compared, since languages may order the marks differently.
      for (const QString& mark : {QStringLiteral("%1"), QStringLiteral("%2")}) {
        EXPECT_EQ(translated.contains(mark), source.contains(mark)) << text << " " << mark.toStdString();
      }
    }
  }
}

// Complements the check above, which would also accept a translation that kept К for Қ, because
// its respelling leaves К alone. Here the proper letters are spelt out.
TEST(Language, CyrillicUzbekSpellsTheLettersTheCodePageLacks) {
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/velmorin-tel_uz_Cyrl")));
  const struct {
    const char* text;
    const char* spelt;
  } cases[] = {
      {texts::SearchButton, "Қидириш"},
      {texts::Prompt, "Телефон рақамини ёки фамилияни ёки манзилни киритинг"},
      {texts::ShownOfTotal, "%2 та ёзувдан %1 таси кўрсатилди; сўровни аниқлаштиринг."},
      {texts::NothingFound, "Ҳеч нарса топилмади"},
      {texts::Searching, "Қидирилмоқда..."},
      {texts::FileNotFound, "Файл топилмади"},
      {texts::AccessDenied, "Рухсат йўқ"},
  };
  for (const auto& c : cases) EXPECT_EQ(translator.translate(texts::Context, c.text), QString::fromUtf8(c.spelt));
}

// The fallback works text by text: one window shows the translated prompt beside source texts for
// the rest.
TEST_F(WindowTest, ATextMissingFromATranslationShowsTheSourceText) {
  // A translation that knows only the prompt.
  QTranslator partial;
  ASSERT_TRUE(partial.load(QStringLiteral(":/test-i18n/partial_ru")));
  // Installed before the window opens, so the captions are looked up with it in place.
  ASSERT_TRUE(QCoreApplication::installTranslator(&partial));
  TVelmorinTel& window = Open();
  EXPECT_EQ(window.Label1.text(), QStringLiteral("Введите номер телефона, фамилию или адрес"));
  EXPECT_EQ(window.bSearch.text(), QStringLiteral("Кидириш"));
  EXPECT_EQ(window.mText.accessibleName(), QStringLiteral("Натижалар"));
  // The error box's first line is then the system's message alone.
  EXPECT_EQ(ReportFor(DirectoryError(Failure::Open, ENOENT, "/srv/velmorin.tel"), "T").text,
            QStringLiteral("File not found."));
  // The window goes first, so it does not receive the language change that Qt announces when a
  // translator is removed.
  window_.reset();
  QCoreApplication::removeTranslator(&partial);
}

// No language object is created here, so the expected names are the source texts.
TEST_F(WindowTest, EveryControlHasAnAccessibleNameAndDescription) {
  TVelmorinTel& window = Open();
  window.lStatus.Show(QString());  // what the start-up check said aside: the line's own name
  const struct {
    QWidget* control;
    // NoRole marks a control whose role is not compared; its name and description still are.
    QAccessible::Role role;
    const char* name;
  } cases[] = {
      {&window.Panel1, QAccessible::NoRole, "Кидирув"},
      {&window.Label1, QAccessible::StaticText, "Телефон ракамини ёки фамилияни ёки адресни киритинг"},
      {&window.eSearch, QAccessible::EditableText, "Сўров"},
      {&window.bSearch, QAccessible::Button, "Кидириш"},
      {&window.mText, QAccessible::EditableText, "Натижалар"},
      {&window.lStatus, QAccessible::StatusBar, "Холат"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    // Qt owns the interface, so it is not deleted here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
    ASSERT_NE(a, nullptr);
    if (c.role != QAccessible::NoRole) {
      EXPECT_EQ(a->role(), c.role);
    }
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    // The wording is left open; only a missing description fails.
    EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
  }
}

TEST_F(WindowTest, StatusLineIsAStatusBarNamedByWhatItSays) {
  Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"}));
  TVelmorinTel& window = Open();
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(&window.lStatus);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->role(), QAccessible::StatusBar);
  EXPECT_EQ(status->text(QAccessible::Description), QStringLiteral("Охирги кидирув натижаси"));
  QStringList heard;
  // Records the status line's accessible name at each change of the list, as a screen reader would
  // find it at that moment.
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged, [&] { heard << status->text(QAccessible::Name); });
  Type(QStringLiteral("норбоев"));
  PressEnter();
  // The last change to the list still finds the searching text, so the count is announced only
  // after the list is complete. back() needs at least one recorded change.
  EXPECT_EQ(heard.back(), QStringLiteral("Кидирилмокда..."));
  EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Топилди: 1"));
  window.lStatus.Show(QString());
  EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Холат")) << "named when it says nothing";
}

}  // namespace
}  // namespace velmorin::testing

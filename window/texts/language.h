#pragma once
// The user's language: which translation a locale asks for, and installing it.

#include <string>
#include <string_view>

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace velmorin {

/// The translation a messages locale (as in LANG: language_TERRITORY.codeset@modifier) asks
/// for: "ru", "en", "uz_Latn", "uz_Cyrl", or empty for the source texts. Uzbek is Latin unless
/// the modifier or a script says Cyrillic; every other language (C among them) gets the source
/// texts.
QString TranslationFor(std::string_view localeName);

/// The locale of the process's messages: LC_ALL, else LC_MESSAGES, else LANG, as the C library
/// chooses it; empty when none is set.
std::string MessagesLocale();

/// The locale whose translation the window takes: the first entry of language (LANGUAGE, a
/// colon-separated list such as "ru:en") that has one, as GNU gettext reads that list; it is
/// read only when the messages locale is set and not C or POSIX (C.UTF-8 included). When no
/// entry has a translation, "C" (the source texts), as gettext then shows the untranslated
/// texts; an entry "C" or "POSIX" ends the list there. Without a list, the messages locale.
std::string ChosenLocale(std::string_view language, std::string_view messagesLocale);

/// ChosenLocale of the process's LANGUAGE and messages locale.
std::string WindowLocaleName();

/// The locale of the window's language, for dates and numbers: Uzbek in Cyrillic for the
/// source texts, the translation's language otherwise (English with the locale's territory).
QLocale LocaleOf(std::string_view localeName);

/// The locale of the language the window speaks now (the last WindowLanguage installed).
QLocale WindowLocale();

/// A date as the window's language writes it, with the month's name: the locale's long form
/// without the weekday ("04 январ, 2027", "4 января 2027 г.", "January 4, 2027").
QString WindowDate(const QDate& date);

/// Installs the window's translation for a locale, and the toolkit's own where it has one,
/// for as long as the object lives.
class WindowLanguage {
 public:
  explicit WindowLanguage(std::string_view localeName);
  ~WindowLanguage();
  WindowLanguage(const WindowLanguage&) = delete;
  WindowLanguage& operator=(const WindowLanguage&) = delete;

 private:
  QTranslator window_;
  QTranslator toolkit_;
  bool windowOn_ = false;
  bool toolkitOn_ = false;
  QLocale before_;  // the window's locale before this language
};

}  // namespace velmorin

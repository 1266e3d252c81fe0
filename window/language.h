#pragma once
// The user's language: which translation a locale asks for, and installing it.

#include <string>
#include <string_view>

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
};

}  // namespace velmorin

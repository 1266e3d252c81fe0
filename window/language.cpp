#include "window/language.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "window/texts.h"

namespace velmorin {

QString Tr(const char* text) { return QCoreApplication::translate(texts::Context, text); }

QString TranslationFor(std::string_view localeName) {
  const std::size_t at = localeName.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);
  const std::string_view name = localeName.substr(0, std::min(localeName.find('.'), at));
  const std::string_view language = name.substr(0, name.find_first_of("_-"));
  if (language == "ru") return QStringLiteral("ru");
  if (language == "en") return QStringLiteral("en");
  if (language == "uz") {
    // glibc's uz_UZ is Latin and uz_UZ@cyrillic Cyrillic; a BCP 47 name may carry the script.
    // The Cyrillic translation spells with Қ Ғ Ҳ, which the source texts' code page lacks.
    const bool cyrillic = modifier == "cyrillic" || name.find("Cyrl") != std::string_view::npos;
    return cyrillic ? QStringLiteral("uz_Cyrl") : QStringLiteral("uz_Latn");
  }
  return {};
}

std::string MessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

WindowLanguage::WindowLanguage(std::string_view localeName) {
  const QString name = TranslationFor(localeName);
  if (name.isEmpty()) return;
  // Compiled into the program at build time, so no installed file can be missing.
  windowOn_ = window_.load(QStringLiteral(":/i18n/velmorin-tel_") + name) &&
              QCoreApplication::installTranslator(&window_);
  // The toolkit's texts (the list's menu, the box's buttons) where its translations are
  // installed; the locale's fall-backs find qtbase_ru for ru, and none for Uzbek today.
  toolkitOn_ = toolkit_.load(QLocale(name), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&toolkit_);
}

WindowLanguage::~WindowLanguage() {
  if (toolkitOn_) QCoreApplication::removeTranslator(&toolkit_);
  if (windowOn_) QCoreApplication::removeTranslator(&window_);
}

}  // namespace velmorin

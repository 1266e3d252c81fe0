#include "window/texts/language.h"

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QLibraryInfo>
#include <QLocale>

#include "window/texts/texts.h"

namespace velmorin {
namespace {

// Uzbek in Cyrillic: the source texts' language, and so the window's until a translation says otherwise.
QLocale SourceLocale() { return QLocale(QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan); }

QLocale current = SourceLocale();

// C and POSIX, with or without a codeset: no locale, for gettext's reading of LANGUAGE.
bool IsCLocale(std::string_view name) {
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  return base.empty() || base == "C" || base == "POSIX";
}

}  // namespace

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

std::string ChosenLocale(std::string_view language, std::string_view messagesLocale) {
  if (IsCLocale(messagesLocale) || language.empty()) return std::string(messagesLocale);
  while (!language.empty()) {
    const std::string_view entry = language.substr(0, language.find(':'));
    language.remove_prefix(std::min(language.size(), entry.size() + 1));
    if (entry.empty()) continue;
    if (IsCLocale(entry)) break;
    if (!TranslationFor(entry).isEmpty()) return std::string(entry);
  }
  return "C";
}

std::string WindowLocaleName() {
  const char* language = std::getenv("LANGUAGE");
  return ChosenLocale(language != nullptr ? language : "", MessagesLocale());
}

QLocale LocaleOf(std::string_view localeName) {
  const QString name = TranslationFor(localeName);
  if (name == QStringLiteral("ru")) return QLocale(QLocale::Russian, QLocale::Russia);
  if (name == QStringLiteral("uz_Latn")) return QLocale(QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan);
  if (name == QStringLiteral("en")) {
    // en_GB writes 4 January 2027, en_US January 4, 2027: the territory the user chose.
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    const QLocale english(QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size())));
    return english.language() == QLocale::English ? english : QLocale(QLocale::English, QLocale::UnitedStates);
  }
  return SourceLocale();
}

QLocale WindowLocale() { return current; }

QString WindowDate(const QDate& date) {
  // The long form names the month, so no reader takes 04/01 for the 1st of April; the weekday
  // is left out, with the comma or blank that joins it.
  static const QRegularExpression weekday(QStringLiteral("^dddd[,\\s]*|[,\\s]*dddd$"));
  return current.toString(date, current.dateFormat(QLocale::LongFormat).remove(weekday));
}

WindowLanguage::WindowLanguage(std::string_view localeName) : before_(current) {
  current = LocaleOf(localeName);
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
  current = before_;
  if (toolkitOn_) QCoreApplication::removeTranslator(&toolkit_);
  if (windowOn_) QCoreApplication::removeTranslator(&window_);
}

}  // namespace velmorin

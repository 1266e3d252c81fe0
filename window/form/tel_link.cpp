#include "window/form/tel_link.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

namespace velmorin {
namespace {

constexpr QLatin1StringView Scheme("tel:");

// The digits of a number written with the visual separators only, or nullopt; a + may lead.
std::optional<QString> NumberDigits(QString number, bool& global) {
  number = number.trimmed();
  global = number.startsWith(u'+');
  if (global) number.remove(0, 1);
  QString digits;
  for (const QChar c : number) {
    if (c >= u'0' && c <= u'9') {
      digits += c;
    } else if (!QStringView(u" -.()").contains(c)) {
      return std::nullopt;
    }
  }
  if (digits.isEmpty()) return std::nullopt;
  return digits;
}

}  // namespace

bool IsTelLink(const QString& arg) { return arg.startsWith(Scheme, Qt::CaseInsensitive); }

bool IsGlobalNumber(const QString& arg) {
  bool global = false;
  return arg.startsWith(u'+') && NumberDigits(arg, global).has_value();
}

std::optional<QString> TelQuery(const QString& link) {
  QString rest;
  if (IsTelLink(link)) {
    rest = link.mid(Scheme.size());
    if (rest.startsWith(QLatin1StringView("//"))) rest.remove(0, 2);
    // Escapes decode as UTF-8 bytes; a blank or a bracket sent escaped is a separator as well.
    rest = QUrl::fromPercentEncoding(rest.toUtf8());
  } else if (IsGlobalNumber(link)) {
    rest = link;
  } else {
    return std::nullopt;
  }
  const QStringList parts = rest.split(u';');
  bool global = false;
  std::optional<QString> digits = NumberDigits(parts.first(), global);
  if (!digits) return std::nullopt;
  if (global) return u'+' + *digits;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& parameter = parts[i];
    const qsizetype equals = parameter.indexOf(u'=');
    if (equals < 0 ||
        parameter.left(equals).trimmed().compare(QLatin1StringView("phone-context"), Qt::CaseInsensitive) != 0) {
      continue;
    }
    // A context of digits is the number's beginning; a domain name says nothing of its digits.
    bool contextGlobal = false;
    const std::optional<QString> context = NumberDigits(parameter.mid(equals + 1), contextGlobal);
    if (context && contextGlobal) return u'+' + *context + *digits;
    if (context) return *context + *digits;
  }
  return digits;
}

}  // namespace velmorin

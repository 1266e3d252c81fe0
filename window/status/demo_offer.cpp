/*
 * Appends the demo's translated mark to an otherwise finished status or caption.
 */
#include "window/status/demo_offer.h"

#include "window/texts/texts.h"

namespace velmorin {

QString StatusOfDemo(const QString& status) { return status + QStringLiteral(" (") + Tr(texts::DemoNote) + QChar(')'); }

QString CaptionOfDemo(const QString& caption) {
  // The bare name takes a dash; a longer caption takes brackets.
  if (caption == QString::fromUtf8(texts::ProgramName)) return caption + QStringLiteral(" — ") + Tr(texts::DemoCaption);
  return caption + QStringLiteral(" (") + Tr(texts::DemoCaption) + QChar(')');
}

}  // namespace velmorin

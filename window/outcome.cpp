/*
 * Words a search's result for the status line and the caption, from the counts the feed last
 * updated in Take. After a finished search the shown count is what the list holds; after a stopped
 * one it is what the feed kept, since lines may still be waiting.
 */
#include "window/outcome.h"

#include <QLocale>

#include "window/result_feed.h"
#include "window/texts.h"

namespace velmorin {
QString Grouped(std::size_t count, const QLocale& locale) {
  QLocale numbers = locale;
  // The C locale groups no digits.
  if (numbers.language() == QLocale::C) numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  return numbers.toString(static_cast<qulonglong>(count));
}

QString StatusAfter(const ResultFeed& feed, const QString& query) {
  const QString count = QString::number(feed.Lines());
  if (feed.Similar() && feed.Cut()) {
    return Tr(texts::SimilarShownOfTotal).arg(query.trimmed(), Grouped(feed.Lines()), Grouped(feed.Found()));
  }
  // One arg call fills every place at once, so a query holding "%2" stays as typed; chained calls
  // would put the count into it.
  if (feed.Similar()) return Tr(texts::SimilarNote).arg(query.trimmed(), count);
  // Asked before the test for no lines: a first entry longer than the bound leaves 0 shown of 1
  // found, which is not nothing found.
  if (feed.Cut()) return Tr(texts::ShownOfTotal).arg(Grouped(feed.Lines()), Grouped(feed.Found()));
  if (feed.Lines() == 0) return Tr(texts::NothingFound);
  return Tr(texts::FoundCount).arg(count);
}

// A stopped search's lines still go into the list: it will show those kept when it stopped.
QString StoppedStatus(const ResultFeed& feed) {
  // With 256 lines in the list, 44 waiting and 50 past the bound, this gives 300 of 350.
  if (feed.Cut()) return Tr(texts::StoppedShown).arg(Grouped(feed.Kept()), Grouped(feed.Found()));
  return Tr(texts::StoppedCount).arg(Grouped(feed.Found()));
}

QString StoppedCaption(const ResultFeed& feed) {
  const QString program = QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ");
  if (feed.Cut()) return program + Tr(texts::StoppedShownCaption).arg(Grouped(feed.Kept()), Grouped(feed.Found()));
  return program + Tr(texts::StoppedCaption).arg(Grouped(feed.Found()));
}

QString CaptionAfter(const ResultFeed& feed) {
  const QString program = QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ");
  const char* shown = feed.Similar() ? texts::SimilarShown : texts::FoundShown;
  if (feed.Cut()) return program + Tr(shown).arg(Grouped(feed.Lines()), Grouped(feed.Found()));
  return program + Tr(feed.Similar() ? texts::SimilarCount : texts::FoundCaption).arg(feed.Lines());
}

}  // namespace velmorin

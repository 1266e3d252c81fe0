/*
 * Words a search's result for the status line and the caption from the feed's counters. The feed
 * brings those up to date in Take, so these functions are right only after it.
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
  // Similar entries are handled first because they can be cut too, and then have no total: the
  // feed stops at the first one past the bound.
  if (feed.Similar()) {
    // One arg() call fills both places, so a query that itself holds %2 stays as typed.
    return Tr(texts::SimilarNote).arg(query.trimmed(), feed.Cut() ? Tr(texts::MoreThan).arg(count) : count);
  }
  if (feed.Cut()) return Tr(texts::ShownOfTotal).arg(Grouped(feed.Lines()), Grouped(feed.Found()));
  if (feed.Lines() == 0) return Tr(texts::NothingFound);
  return Tr(texts::FoundCount).arg(count);
}

QString StoppedStatus(const ResultFeed& feed) { return Tr(texts::StoppedCount).arg(Grouped(feed.Found())); }

QString StoppedCaption(const ResultFeed& feed) {
  return QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ") +
         Tr(texts::StoppedCaption).arg(Grouped(feed.Found()));
}

QString CaptionAfter(const ResultFeed& feed) {
  const QString program = QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ");
  if (feed.Cut() && !feed.Similar()) {
    return program + Tr(texts::FoundShown).arg(Grouped(feed.Lines()), Grouped(feed.Found()));
  }
  // A cut search gets here only with similar entries, so exact ones need no "more than" text.
  const char* found = feed.Similar() ? (feed.Cut() ? texts::SimilarMoreThan : texts::SimilarCount)
                                     : texts::FoundCaption;
  return program + Tr(found).arg(feed.Lines());
}

}  // namespace velmorin

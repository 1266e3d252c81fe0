/*
 * Turns a search's counts into translated status and caption texts. TallyOf copies the counts out
 * of the feed once, and the text functions read only that copy. Cut and similar results are told
 * apart by flags, as each needs wording of its own.
 */
#include "window/status/outcome.h"

#include <QLocale>

#include "window/search/result_feed.h"
#include "window/texts/texts.h"

namespace velmorin {
QString Grouped(std::size_t count, const QLocale& locale) {
  QLocale numbers = locale;
  // The C locale groups no digits.
  if (numbers.language() == QLocale::C) numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  return numbers.toString(static_cast<qulonglong>(count));
}

SearchTally TallyOf(const ResultFeed& feed) {
  // Filled by position: the order must stay that of SearchTally's fields, as swapped counts would
  // still compile.
  return {feed.Lines(), feed.Found(), feed.Kept(), feed.Cut(), feed.Similar(), feed.Notes()};
}

QString StatusAfter(const SearchTally& tally, const QString& query) {
  const QString count = QString::number(tally.lines);
  // Tested first, since either test below would leave out the other fact.
  if (tally.similar && tally.cut) {
    // One arg call fills all the places, so a %2 typed in the query stays as typed.
    return Tr(texts::SimilarShownOfTotal).arg(query.trimmed(), Grouped(tally.lines), Grouped(tally.found));
  }
  if (tally.similar) return Tr(texts::SimilarNote).arg(query.trimmed(), count);
  if (tally.cut) return Tr(texts::ShownOfTotal).arg(Grouped(tally.lines), Grouped(tally.found));
  if (tally.lines == 0) return Tr(texts::NothingFound);
  return Tr(texts::FoundCount).arg(count);
}

// A stopped search's lines still go into the list: it will show those kept when it stopped.
QString StoppedStatus(const SearchTally& tally) {
  if (tally.cut) return Tr(texts::StoppedShown).arg(Grouped(tally.kept), Grouped(tally.found));
  return Tr(texts::StoppedCount).arg(Grouped(tally.found));
}

QString StoppedCaption(const SearchTally& tally) {
  const QString program = QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ");
  // With 200 lines in the list, 1000 kept and 1500 found, this gives 1000 and 1500.
  if (tally.cut) return program + Tr(texts::StoppedShownCaption).arg(Grouped(tally.kept), Grouped(tally.found));
  return program + Tr(texts::StoppedCaption).arg(Grouped(tally.found));
}

QString CaptionAfter(const SearchTally& tally) {
  const QString program = QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ");
  const char* shown = tally.similar ? texts::SimilarShown : texts::FoundShown;
  if (tally.cut) return program + Tr(shown).arg(Grouped(tally.lines), Grouped(tally.found));
  return program + Tr(tally.similar ? texts::SimilarCount : texts::FoundCaption).arg(tally.lines);
}

}  // namespace velmorin

#include "window/outcome.h"

#include "window/result_feed.h"
#include "window/texts.h"

namespace velmorin {

QString StatusAfter(const ResultFeed& feed, const QString& query) {
  const QString count = QString::number(feed.Lines());
  if (feed.Similar()) {
    return Tr(texts::SimilarNote).arg(query.trimmed(), feed.Cut() ? Tr(texts::MoreThan).arg(count) : count);
  }
  if (feed.Cut()) return Tr(texts::MoreEntries);
  if (feed.Lines() == 0) return Tr(texts::NothingFound);
  return Tr(texts::FoundCount).arg(count);
}

QString StoppedStatus(const ResultFeed& feed) { return Tr(texts::StoppedCount).arg(feed.Lines()); }

QString StoppedCaption(const ResultFeed& feed) {
  return QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ") + Tr(texts::StoppedCaption).arg(feed.Lines());
}

QString CaptionAfter(const ResultFeed& feed) {
  const char* found = feed.Similar() ? (feed.Cut() ? texts::SimilarMoreThan : texts::SimilarCount)
                                     : (feed.Cut() ? texts::FoundMoreThan : texts::FoundCount);
  return QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ") + Tr(found).arg(feed.Lines());
}

}  // namespace velmorin

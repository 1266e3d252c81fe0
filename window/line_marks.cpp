/*
 * Puts bold ranges on a block's layout, leaving the document's text as it is, and clears them from
 * the blocks a change touches unless the callback, asked at that moment, returns true.
 */
#include "window/line_marks.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace velmorin {

QTextCharFormat MarkFormat() {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  return format;
}

void MarkLine(const QTextBlock& block, const Spans& spans) {
  static const QTextCharFormat format = MarkFormat();
  QList<QTextLayout::FormatRange> ranges;
  ranges.reserve(static_cast<qsizetype>(spans.size()));
  for (const auto& [start, length] : spans) {
    ranges.push_back({static_cast<int>(start), static_cast<int>(length), format});
  }
  block.layout()->setFormats(ranges);
}

void DropMarksOnEdit(QPlainTextEdit& list, std::function<bool()> filling) {
  QTextDocument* document = list.document();
  QObject::connect(document, &QTextDocument::contentsChange, &list,
                   [document, filling = std::move(filling)](int from, int /*removed*/, int added) {
                     if (filling()) return;
                     // The clamp keeps last a valid block: an end past the document would give an
                     // invalid one, which the loop never meets, so marks down to the end would go
                     // too.
                     const QTextBlock last = document->findBlock(std::min(from + added, document->characterCount() - 1));
                     for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
                       if (!block.layout()->formats().isEmpty()) block.layout()->clearFormats();
                       if (block == last) break;
                     }
                   });
}

}  // namespace velmorin

#include "window/list/hanging_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace velmorin {
namespace {

// Continuation lines start this many average characters in: plainly not a new entry, and
// little of a narrow window lost.
constexpr qreal IndentChars = 3;

}  // namespace

qreal HangingLayout::Indent() const {
  return IndentChars * QFontMetricsF(document()->defaultFont()).averageCharWidth();
}

qreal HangingLayout::Width() const {
  // As the list gives its plain layout: the viewport's width when it wraps there.
  return list_.lineWrapMode() == QPlainTextEdit::WidgetWidth ? list_.viewport()->width() : 0;
}

qreal HangingLayout::Hang() const {
  const qreal width = Width() - 2 * document()->documentMargin();
  // Too narrow for an indent (or not wrapped): the continuation lines keep the full width.
  return Width() > 0 && width > 3 * Indent() ? Indent() : 0;
}

QRectF HangingLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid()) return {};
  const QTextLayout* lines = block.layout();
  // Not laid out yet, or laid out by the plain layout (its second line at the margin).
  const qreal at = document()->documentMargin() + Hang();
  if (lines->lineCount() == 0 || (lines->lineCount() > 1 && lines->lineAt(1).x() != at)) LayOut(block);
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void HangingLayout::LayOut(const QTextBlock& block) const {
  QTextDocument& document = *this->document();
  const qreal margin = document.documentMargin();
  QTextLayout& lines = *block.layout();
  lines.setTextOption(document.defaultTextOption());
  qreal width = Width();
  if (width <= 0) width = qreal(INT_MAX);  // no wrapping
  width -= 2 * margin;
  const qreal indent = Hang();
  qreal height = 0;
  lines.beginLayout();
  for (bool first = true;; first = false) {
    QTextLine line = lines.createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(first ? width : width - indent);
    line.setPosition(QPointF(first ? margin : margin + indent, height));
    height += line.height();
    if (line.leading() < 0) height += std::ceil(line.leading());
  }
  lines.endLayout();
  const int before = document.lineCount();
  QTextBlock counted = block;
  counted.setLineCount(block.isVisible() ? lines.lineCount() : 0);
  // The list's scroll range counts lines: it follows when an entry takes more of them.
  if (document.lineCount() != before) {
    auto* self = const_cast<HangingLayout*>(this);
    emit self->documentSizeChanged(documentSize());
  }
}

}  // namespace velmorin

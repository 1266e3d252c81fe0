#pragma once
// The result list's layout: an entry wrapped over several lines indents its continuation lines,
// so that each line that starts at the left edge is a new entry.

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

namespace velmorin {

/// Lays out each block as the plain layout does, but the lines after a block's first start
/// indent pixels further right (a hanging indent). The plain layout knows no block margins, so
/// a block it laid out is laid out again here before it is measured or painted.
class HangingLayout final : public QPlainTextDocumentLayout {
 public:
  /// The layout of document, shown in list, whose width it wraps at.
  HangingLayout(QTextDocument* document, const QPlainTextEdit& list)
      : QPlainTextDocumentLayout(document), list_(list) {}

  /// The indent of continuation lines, in pixels: a few characters of the document's font.
  qreal Indent() const;

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 private:
  // The width lines wrap at, 0 when they do not; the indent at that width.
  qreal Width() const;
  qreal Hang() const;
  void LayOut(const QTextBlock& block) const;

  const QPlainTextEdit& list_;
};

}  // namespace velmorin

#pragma once
// Highlighted pieces of result lines, kept beside the text: copying gives the plain text.

#include <functional>

#include <QList>
#include <QTextLayout>

#include "window/word_spans.h"

class QPlainTextEdit;
class QTextBlock;

namespace velmorin {

/// The look of a highlighted piece: bold, which reads in every style and colour scheme.
QTextCharFormat MarkFormat();

/// Shows the spans of block highlighted, in place of any it showed.
void MarkLine(const QTextBlock& block, const Spans& spans);

/// A line the user edits loses its marks, which no longer fit its text; changes made while
/// filling() is true are the feed's own and keep theirs.
void DropMarksOnEdit(QPlainTextEdit& list, std::function<bool()> filling);

}  // namespace velmorin

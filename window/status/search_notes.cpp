/*
 * Collects a note for each flag that is set, in a fixed order, and appends them to the text as one
 * bracketed list. The status line gets the full wording, the caption the brief one.
 */
#include "window/status/search_notes.h"

#include <QStringList>

#include "window/texts/texts.h"

namespace velmorin {
namespace {

QString Bracketed(const QString& text, const QStringList& notes) {
  // Without this, a search with nothing to note would end in empty brackets.
  if (notes.isEmpty()) return text;
  return text + QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QStringLiteral(")");
}

}  // namespace

QString ShiftUntoldNote(unsigned char used) {
  // Two hexadecimal digits, as the packer's --shift takes it.
  return Tr(texts::NoteShiftUntold).arg(QString::number(used, 16).rightJustified(2, QChar('0')).toUpper());
}

QString WithNotes(const QString& status, const SearchNotes& notes) {
  QStringList said;
  if (notes.shiftUntold) said << ShiftUntoldNote(notes.shiftUsed);
  if (notes.sourceCut) said << Tr(texts::NoteSourceCut);
  if (notes.needRewind) said << Tr(texts::NoteNeedRewind);
  if (notes.noSimilar) said << Tr(texts::NoteNoSimilar);
  return Bracketed(status, said);
}

QString CaptionWithNotes(const QString& caption, const SearchNotes& notes) {
  QStringList said;
  if (notes.shiftUntold) said << Tr(texts::NoteShiftUntoldBrief);
  if (notes.sourceCut) said << Tr(texts::NoteSourceCutBrief);
  if (notes.needRewind) said << Tr(texts::NoteNeedRewindBrief);
  return Bracketed(caption, said);
}

}  // namespace velmorin

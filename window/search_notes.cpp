/*
 * Builds the remarks a search's flags call for and joins them with semicolons in one pair of
 * brackets behind the status or caption, after WorthTelling has had the chance to clear a needless
 * one.
 */
#include "window/search_notes.h"

#include <QStringList>

#include "window/texts.h"

namespace velmorin {
namespace {

QString Bracketed(const QString& text, const QStringList& notes) {
  if (notes.isEmpty()) return text;
  return text + QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QStringLiteral(")");
}

}  // namespace

SearchNotes WorthTelling(SearchNotes notes, const std::optional<FileVerdict>& checked) {
  // With no verdict, or one that names a problem, the flag stays as the search set it.
  if (checked && checked->problem == FileProblem::None) notes.shiftUntold = false;
  return notes;
}

QString WithNotes(const QString& status, const SearchNotes& notes) {
  QStringList said;
  // A shiftUsed of 10 gives "a", then "0a", then "0A", so the note reads 0x0A.
  if (notes.shiftUntold) {
    // Two hexadecimal digits, as the packer's --shift takes it.
    said
        << Tr(texts::NoteShiftUntold).arg(QString::number(notes.shiftUsed, 16).rightJustified(2, QChar('0')).toUpper());
  }
  if (notes.needRewind) said << Tr(texts::NoteNeedRewind);
  if (notes.noSimilar) said << Tr(texts::NoteNoSimilar);
  return Bracketed(status, said);
}

QString CaptionWithNotes(const QString& caption, const SearchNotes& notes) {
  QStringList said;
  if (notes.shiftUntold) said << Tr(texts::NoteShiftUntoldBrief);
  if (notes.needRewind) said << Tr(texts::NoteNeedRewindBrief);
  return Bracketed(caption, said);
}

}  // namespace velmorin

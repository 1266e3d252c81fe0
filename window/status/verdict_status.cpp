/*
 * Turns the outcome of a file check into one translated status sentence, picking the text by the
 * problem found and filling in the path with a date, reason or kind of file.
 */
#include "window/status/verdict_status.h"

#include <sys/stat.h>

#include <QDateTime>

#include "window/status/search_notes.h"
#include "window/texts/language.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

// Tests the file-type bits of a stat mode; a type none of the tests matches, a regular file
// included, falls through to the special-file word.
QString KindOf(unsigned mode) {
  if (S_ISDIR(mode)) return Tr(texts::KindFolder);
  if (S_ISFIFO(mode)) return Tr(texts::KindPipe);
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Tr(texts::KindDevice);
  if (S_ISSOCK(mode)) return Tr(texts::KindSocket);
  return Tr(texts::KindSpecial);
}

}  // namespace

QString VerdictStatus(const FileVerdict& verdict, bool demo) {
  const QString path = QString::fromStdString(verdict.path);
  switch (verdict.problem) {
    case FileProblem::None: {
      // Nanoseconds become the milliseconds Qt takes, so 1'500'000'000 gives 1500; the date is
      // then the day in local time.
      const QDateTime modified = QDateTime::fromMSecsSinceEpoch(verdict.identity.modifiedNs / 1'000'000);
      QString written = WindowDate(modified.date());
      // Before the path, which a long one would push out of sight.
      if (verdict.shiftUntold) written += QStringLiteral("; ") + ShiftUntoldNote(*verdict.shiftUntold);
      // Both values go into one arg call, so a "%2" inside the path is not taken for a
      // placeholder.
      return Tr(demo ? texts::DemoReady : texts::FileReady).arg(path, written);
    }
    case FileProblem::Missing: return Tr(texts::FileMissing).arg(QString::fromStdString(verdict.tried));
    case FileProblem::Unreadable: return Tr(texts::FileUnreadable).arg(path, QString::fromStdString(verdict.reason));
    case FileProblem::NotAFile: return Tr(texts::FileNotAFile).arg(path, KindOf(verdict.identity.mode));
    case FileProblem::Empty: return Tr(texts::FileEmpty).arg(path);
    case FileProblem::NotDirectory: return Tr(texts::FileNotDirectory).arg(path);
  }
  // Reached only by a value outside the cases above, each of which returns.
  return QString();
}

}  // namespace velmorin

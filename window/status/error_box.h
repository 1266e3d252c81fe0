#pragma once
// The standard error box: what it says for an error, and the box itself.

#include <exception>
#include <functional>
#include <memory>

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace velmorin {

/// What the error box shows.
struct ErrorReport {
  QString title;
  /// The error's message in the window's language, ended by a full stop where it ended in a
  /// letter or a digit; in a translated language the system's own (English) message follows on
  /// a line of its own, so that it can be looked up or passed on as it stands.
  QString text;
  /// In the window's language: where the program looked for the file the error concerns (each
  /// full path on lines of its own, broken only after a slash), and what to do and who can do
  /// it; empty if no file is concerned.
  QString detail;
  /// A button beside OK and what it does once the box has closed (opening the demo directory
  /// when no directory file is found); none when empty.
  QString offer;
  std::function<void()> onOffer;
};

/// The message with a full stop added when its last character sorts after the full stop.
QString WithFullStop(const QString& message);

/// The widest a line of a path in the box may be, in pixels of the box's font: inside the
/// narrowest text the toolkit's box gives on an 800-pixel screen (272), so that it never breaks
/// the line again.
inline constexpr int PathLineWidth = 240;

/// What the lines of a path after its first begin with in the box.
inline constexpr const char* PathIndent = "    ";

/// A path cut into lines no wider than width as advance measures them, broken only after a
/// slash; a folder name wider than width keeps a line of its own, whole.
QStringList BreakPath(const QString& path, int width, const std::function<int(const QString&)>& advance);

/// The report for an error escaping an event handler, titled with the application's title.
ErrorReport ReportFor(const std::exception& error, const QString& title);

/// The short note the status line keeps of a failed search once its box is closed.
QString FailureNote(const ErrorReport& report);

/// A modal box with the error icon and an OK button, not yet shown. It sits over parent, or
/// else over the program's window.
std::unique_ptr<QMessageBox> MakeErrorBox(const ErrorReport& report, QWidget* parent = nullptr);

}  // namespace velmorin

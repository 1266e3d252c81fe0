#pragma once
// The standard error box: what it says for an error, and the box itself.

#include <exception>
#include <memory>

#include <QMessageBox>
#include <QString>

namespace velmorin {

/// What the error box shows.
struct ErrorReport {
  QString title;
  /// The error's message, ended by a full stop where it ended in a letter or a digit.
  QString text;
  /// In the window's language: where the program looked for the file the error concerns (its
  /// full path), and for a missing or a foreign file what to do; empty if no file is concerned.
  QString detail;
};

/// The message with a full stop added when its last character sorts after the full stop.
QString WithFullStop(const QString& message);

/// The report for an error escaping an event handler, titled with the application's title.
ErrorReport ReportFor(const std::exception& error, const QString& title);

/// A modal box with the error icon and an OK button, not yet shown.
std::unique_ptr<QMessageBox> MakeErrorBox(const ErrorReport& report, QWidget* parent = nullptr);

}  // namespace velmorin

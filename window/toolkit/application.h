#pragma once
// The application object: title, main form, message loop, and the box for escaped errors.

#include <functional>

#include <QApplication>
#include <QString>

#include "window/status/error_box.h"
#include "window/texts/language.h"

namespace velmorin {

/// The one application object of the process; widgets need it to exist first. It speaks the
/// language of the process's messages locale.
class TApplication {
 public:
  /// Shows one error report; the default is the modal error box.
  using ErrorDisplay = std::function<void(const ErrorReport&)>;

  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  /// The live application object, or nullptr before it is made and after it goes.
  static TApplication* Instance() noexcept;

  /// The title error boxes carry.
  const QString& Title() const noexcept { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  /// Replaces how error reports are shown (tests record them instead of opening a box).
  void SetErrorDisplay(ErrorDisplay display);

  /// Shows the main form and runs the message loop until it closes; returns the exit code.
  int Run(QWidget& mainForm);

  /// Runs an event handler; an error that escapes it is shown here and goes no further,
  /// because an exception must never cross the toolkit's event loop.
  static void Handle(const std::function<void()>& handler) noexcept;

 private:
  void Show(const ErrorReport& report) const;

  QApplication app_;
  WindowLanguage language_;  // after the application object, which translators need
  QString title_;
  ErrorDisplay display_;
};

}  // namespace velmorin

/*
 * Keeps one process-wide application object and routes errors from event handlers to the user.
 * Handle runs a handler, turns an escaping exception into a report titled by the live object, and
 * hands it to that object's display, or to the modal box when there is none. Construction
 * registers the object and destruction clears the pointer, so Handle checks it before use.
 */
#include "window/toolkit/application.h"

#include <stdexcept>

#include <QWidget>

#include "window/toolkit/focus_style.h"
#include "window/texts/texts.h"
#include "window/toolkit/window_icon.h"

namespace velmorin {
namespace {

TApplication* current = nullptr;

void ShowBox(const ErrorReport& report) {
  const std::unique_ptr<QMessageBox> box = MakeErrorBox(report);
  box->exec();
  // The offer runs once the box has closed, and only if a button with the action role was clicked.
  if (report.onOffer && box->buttonRole(box->clickedButton()) == QMessageBox::ActionRole) report.onOffer();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : app_(argc, argv), language_(WindowLocaleName()), display_(ShowBox) {
  if (current != nullptr) throw std::logic_error("a second application object");
  current = this;
  QApplication::setStyle(new FocusStyle);  // owned by the application
  QGuiApplication::setDesktopFileName(QString::fromUtf8(texts::DesktopId));
  QApplication::setWindowIcon(ProgramIcon());  // the window's and its boxes' title bars
}

TApplication::~TApplication() { current = nullptr; }

TApplication* TApplication::Instance() noexcept { return current; }

// An empty function brings the box back, since calling an empty one would throw.
void TApplication::SetErrorDisplay(ErrorDisplay display) { display_ = display ? std::move(display) : ShowBox; }

int TApplication::Run(QWidget& mainForm) {
  mainForm.show();
  QApplication::exec();
  return 0;
}

void TApplication::Show(const ErrorReport& report) const { display_(report); }

void TApplication::Handle(const std::function<void()>& handler) noexcept {
  const auto show = [](const std::exception& error) {
    const QString title = current != nullptr ? current->title_ : QApplication::applicationName();
    const ErrorReport report = ReportFor(error, title);
    if (current != nullptr) {
      current->Show(report);
    } else {
      ShowBox(report);
    }
  };
  // The outer try covers show as well: an exception leaving this noexcept function would end the
  // process.
  try {
    try {
      handler();
    } catch (const std::exception& error) {
      show(error);
    } catch (...) {
      show(std::runtime_error("Unknown error"));
    }
  } catch (...) {
    // The display itself failed: nothing is left to tell the user with.
  }
}

}  // namespace velmorin

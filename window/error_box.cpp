/*
 * Turns an exception into the words of an error box, then into the box. ReportFor ends the message
 * through WithFullStop and, for a DirectoryError that carries a path, adds that path made absolute
 * and, for some failures, a line of help. MakeErrorBox builds the box from such a report and
 * leaves showing it to the caller.
 */
#include "window/error_box.h"

#include <filesystem>
#include <system_error>

#include "directory/base/error.h"
#include "window/texts.h"

namespace velmorin {

QString WithFullStop(const QString& message) {
  // The empty test comes first because back() needs a character. "Not found" gains a stop;
  // "Failed!" stays as it is, since '!' sorts before '.'.
  if (message.isEmpty() || message.back() <= QChar('.')) return message;
  return message + QChar('.');
}

ErrorReport ReportFor(const std::exception& error, const QString& title) {
  ErrorReport report{title, WithFullStop(QString::fromUtf8(error.what())), {}};
  if (const auto* io = dynamic_cast<const DirectoryError*>(&error); io != nullptr && !io->path().empty()) {
    // The full path tells the user where the file is expected, as the name alone does not.
    std::error_code failed;
    const std::filesystem::path where = std::filesystem::absolute(io->path(), failed);
    const QString path = QString::fromStdString(failed ? io->path() : where.lexically_normal().string());
    report.detail = Tr(texts::LookedFor).arg(path);
    const Failure failure = io->failure();
    if (io->missing()) report.detail += QChar('\n') + Tr(texts::MissingFileHelp);
    if (failure == Failure::OverlongRecord || failure == Failure::NotDirectoryFile) {
      report.detail += QChar('\n') + Tr(texts::NotDirectoryHelp);
    }
  }
  return report;
}

std::unique_ptr<QMessageBox> MakeErrorBox(const ErrorReport& report, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, report.title, report.text, QMessageBox::Ok, parent);
  box->setInformativeText(report.detail);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace velmorin

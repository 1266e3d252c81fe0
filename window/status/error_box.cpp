#include "window/status/error_box.h"

#include <cerrno>

#include <QApplication>
#include <QFontMetrics>

#include "directory/base/error.h"
#include "window/status/demo_offer.h"
#include "window/search/directory_places.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

// The system's message for an error, and the source text of the box's first line where that
// differs: a message with a figure in it has no translation of its own. A file that is no
// directory file says just that; an overlong record also names where it starts, as the console
// tool does, so that the administrator can look there.
struct Message {
  QByteArray system;
  QByteArray source;
};

Message SystemMessage(const std::exception& error) {
  if (const auto* io = dynamic_cast<const DirectoryError*>(&error); io != nullptr) {
    if (io->failure() == Failure::OverlongRecord) return {error.what(), texts::NotADirectoryFile};
    if (io->failure() == Failure::NotDirectoryFile) return {texts::NotADirectoryFile, texts::NotADirectoryFile};
  }
  return {error.what(), error.what()};
}

// A place on lines of its own, each as wide as the box's font lets it be; the lines that go on
// with the same path are indented, so that two places read apart.
QString PlaceLines(const std::string& path) {
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  return BreakPath(QString::fromStdString(WholePath(path)), PathLineWidth,
                   [&](const QString& part) { return metrics.horizontalAdvance(part); })
      .join(QStringLiteral("\n") + PathIndent);
}

// What to do about a failure, and who can do it; null where the place is all there is to say.
const char* HelpFor(const DirectoryError& error, bool everyPlace) {
  if (dynamic_cast<const NamedBySetting*>(&error) != nullptr) return texts::SettingHelp;
  if (error.missing()) return everyPlace ? texts::MissingBothHelp : texts::MissingFileHelp;
  switch (error.failure()) {
    case Failure::OverlongRecord:
    case Failure::NotDirectoryFile: return texts::NotDirectoryHelp;
    default: break;
  }
  if (error.code() == EACCES || error.code() == EPERM) return texts::AccessHelp;
  return nullptr;
}

}  // namespace

QString WithFullStop(const QString& message) {
  if (message.isEmpty() || message.back() <= QChar('.')) return message;
  return message + QChar('.');
}

QStringList BreakPath(const QString& path, int width, const std::function<int(const QString&)>& advance) {
  QStringList lines;
  QString line;
  qsizetype from = 0;
  while (from < path.size()) {
    const qsizetype slash = path.indexOf(QChar('/'), from);
    const qsizetype end = slash < 0 ? path.size() : slash + 1;
    const QString part = path.sliced(from, end - from);
    from = end;
    if (!line.isEmpty() && advance(line + part) > width) {
      lines << line;
      line.clear();
    }
    line += part;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

ErrorReport ReportFor(const std::exception& error, const QString& title) {
  const Message message = SystemMessage(error);
  const QString english = WithFullStop(QString::fromUtf8(message.system));
  const QString own = QCoreApplication::translate(texts::Context, message.source.constData());
  // Untranslated, or translated into the same words: the system's message alone.
  const bool same = own == QString::fromUtf8(message.source);
  ErrorReport report{title, same ? english : WithFullStop(own) + QChar('\n') + english, {}, {}, {}};
  const auto* io = dynamic_cast<const DirectoryError*>(&error);
  if (io == nullptr || io->path().empty()) return report;
  const auto* everywhere = dynamic_cast<const MissingFromPlaces*>(io);
  const auto* bySetting = dynamic_cast<const NamedBySetting*>(io);
  if (everywhere != nullptr) {
    report.detail = Tr(texts::LookedInBoth);
    for (const Place& place : everywhere->places()) report.detail += QChar('\n') + PlaceLines(place.Shown());
  } else if (bySetting != nullptr) {
    report.detail = Tr(texts::LookedIn) + QChar('\n') + PlaceLines(io->path()) + QStringLiteral("\n\n") +
                    Tr(texts::NamedBySettingIn) + QChar('\n') + PlaceLines(bySetting->setting());
  } else {
    report.detail = Tr(texts::LookedIn) + QChar('\n') + PlaceLines(io->path());
  }
  // What to do stands apart from the places.
  if (const char* help = HelpFor(*io, everywhere != nullptr); help != nullptr) {
    report.detail += QStringLiteral("\n\n") + Tr(help);
  }
  if (const auto* demo = dynamic_cast<const DemoOffered*>(io); demo != nullptr) {
    report.offer = Tr(texts::DemoOffer);
    report.onOffer = demo->open();
  }
  return report;
}

QString FailureNote(const ErrorReport& report) {
  return Tr(texts::SearchFailed).arg(report.text.section(QChar('\n'), 0, 0));
}

std::unique_ptr<QMessageBox> MakeErrorBox(const ErrorReport& report, QWidget* parent) {
  if (parent == nullptr) parent = QApplication::activeWindow();
  if (parent == nullptr) {
    // Started from a handler while another program had the focus: the box still belongs over
    // the program's own window, never in the middle of the screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowType() == Qt::Window) {
        parent = top;
        break;
      }
    }
  }
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, report.title, report.text, QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  box->setInformativeText(report.detail);
  if (!report.offer.isEmpty()) box->addButton(report.offer, QMessageBox::ActionRole);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace velmorin

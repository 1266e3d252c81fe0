#include "window/app/display_guard.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QByteArray>
#include <QMessageLogger>
#include <QString>
#include <QtGlobal>

namespace velmorin {
namespace {

struct Held {
  QtMsgType type;
  std::string category;
  QString message;
};

// The application object is made once, on the main thread, before any other thread exists.
std::vector<Held> held;
QtMessageHandler before = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs(NoDisplayLine, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // Nothing is set up that needs undoing: the toolkit's own abort would only add a core.
    std::_Exit(2);
  }
  held.push_back({type, context.category != nullptr ? context.category : "", message});
}

}  // namespace

DisplayGuard::DisplayGuard() { before = qInstallMessageHandler(Hold); }

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(before);
  for (const Held& h : held) {
    const QMessageLogger logger(nullptr, 0, nullptr, h.category.empty() ? nullptr : h.category.c_str());
    const QByteArray text = h.message.toLocal8Bit();
    switch (h.type) {
      case QtDebugMsg: logger.debug("%s", text.constData()); break;
      case QtInfoMsg: logger.info("%s", text.constData()); break;
      case QtWarningMsg: logger.warning("%s", text.constData()); break;
      case QtCriticalMsg:
      case QtFatalMsg: logger.critical("%s", text.constData()); break;
    }
  }
  held.clear();
}

}  // namespace velmorin

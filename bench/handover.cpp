// A second start handing a query to the running window: from starting the real program
// (velmorin-tel --query QUERY) to the first line of the answer painted in the window, which runs
// here on the directory file given, under the platform given (offscreen, or an X server).
//
//   velmorin-handover-bench [--rounds N] PROGRAM FILE QUERY
//
// Prints one line: the median and the longest time to the first line painted, and to the second
// start's exit, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "window/app/single_instance.h"
#include "window/form/velmorin_tel.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Tells when the list's viewport paints with a line in it.
class PaintSpy final : public QObject {
 public:
  explicit PaintSpy(velmorin::TVelmorinTel& window) : window_(window) {
    window.mText.viewport()->installEventFilter(this);
  }
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !window_.mText.document()->isEmpty()) painted = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  velmorin::TVelmorinTel& window_;
};

}  // namespace

int main(int argc, char** argv) {
  // The socket of this run's own, never a window the user has open.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QApplication app(argc, argv);
  int rounds = 20;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.size() != 3 || rounds < 1) {
    std::fprintf(stderr, "usage: velmorin-handover-bench [--rounds N] PROGRAM FILE QUERY\n");
    return 2;
  }
  const QString program = QString::fromStdString(rest[0]);
  const QString query = QString::fromStdString(rest[2]);
  velmorin::TVelmorinTel window{velmorin::DirectoryPlaces(rest[1])};
  velmorin::InstanceServer server([&window](const velmorin::Request& request) { window.Answer(request); });
  const QString socket = velmorin::InstanceSocketPath(QGuiApplication::platformName());
  if (socket.isEmpty() || !server.Listen(socket)) {
    std::fprintf(stderr, "velmorin-handover-bench: cannot listen at %s\n", qPrintable(socket));
    return 2;
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 2;
  PaintSpy spy(window);
  std::vector<double> painted, exited;
  for (int round = 0; round <= rounds; ++round) {
    window.eSearch.clear();
    window.mText.clear();
    QTest::qWait(50);
    spy.painted = false;
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    second.start(program, {QStringLiteral("--query"), query});
    double paintedMs = -1, exitedMs = -1;
    while ((paintedMs < 0 || exitedMs < 0) && clock.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      if (paintedMs < 0 && spy.painted) paintedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      if (exitedMs < 0 && second.state() == QProcess::NotRunning)
        exitedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    second.waitForFinished(1000);
    if (paintedMs < 0 || second.exitCode() != 0) {
      std::fprintf(stderr, "velmorin-handover-bench: round %d: no line painted, or the second start exited %d\n", round,
                   second.exitCode());
      return 1;
    }
    if (round == 0) continue;  // the first warms the caches
    painted.push_back(paintedMs);
    exited.push_back(exitedMs);
  }
  std::printf(
      "handover %s, %d rounds: first line painted median %.1f ms, max %.1f ms; second start exits median %.1f ms\n",
      qPrintable(QGuiApplication::platformName()), rounds, Median(painted), Max(painted), Median(exited));
  return 0;
}

#include "window/app/session_end.h"

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>

namespace velmorin {
namespace {

// The handler's only state: what it writes to. Set before the handler is installed and
// cleared after it is taken away.
volatile std::sig_atomic_t wakeFd = -1;

extern "C" void OnTerminate(int /*signal*/) {
  // Only async-signal-safe calls here; the window's thread does the rest.
  const int saved = errno;
  const std::uint64_t one = 1;
  const ssize_t written = ::write(wakeFd, &one, sizeof one);
  static_cast<void>(written);  // full (a wake pending already) is as good as written
  errno = saved;
}

int NewEventFd() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  return fd;
}

}  // namespace

SessionEnd::SessionEnd(QWidget& window, std::function<void()> keep)
    : window_(window), keep_(std::move(keep)), wake_(NewEventFd()), notifier_(wake_.get(), QSocketNotifier::Read) {
  if (wakeFd != -1) throw std::logic_error("a second session end");
  connect(&notifier_, &QSocketNotifier::activated, this, [this] { Terminated(); });
  // A session manager asks to save before it ends the session, and may kill the program without
  // waiting for it to close: the place is kept at its asking.
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { keep_(); });
  connect(qApp, &QGuiApplication::saveStateRequest, this, [this] { keep_(); });
#endif
  wakeFd = wake_.get();
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGTERM, &action, &before_) != 0) {
    wakeFd = -1;
    throw std::system_error(errno, std::generic_category(), "sigaction");
  }
}

SessionEnd::~SessionEnd() {
  ::sigaction(SIGTERM, &before_, nullptr);
  wakeFd = -1;
}

void SessionEnd::Terminated() {
  std::uint64_t count = 0;
  while (::read(wake_.get(), &count, sizeof count) < 0 && errno == EINTR) {
  }
  keep_();
  // As the window's close does: its search stops, and the loop ends even under a box that
  // runs a loop of its own.
  window_.close();
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}

}  // namespace velmorin

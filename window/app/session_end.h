#pragma once
// The session's end keeps what a normal close keeps: SIGTERM closes the window on its own
// thread, and the session manager's requests keep the window's place at once.

#include <csignal>
#include <functional>

#include <QObject>
#include <QSocketNotifier>

#include "directory/io/descriptor.h"

class QWidget;

namespace velmorin {

/// While it lives, SIGTERM keeps the window's place (keep) and ends the program as closing the
/// window does; the session manager's commit and save requests call keep too (a normal end
/// keeps it after the loop, in main). The signal's handler only wakes the window's thread. One at a time.
class SessionEnd final : public QObject {
 public:
  SessionEnd(QWidget& window, std::function<void()> keep);
  /// Puts SIGTERM's handling of before back.
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  void Terminated();

  QWidget& window_;
  const std::function<void()> keep_;
  Descriptor wake_;  // an eventfd the handler writes to
  QSocketNotifier notifier_;
  struct sigaction before_ {};
};

}  // namespace velmorin

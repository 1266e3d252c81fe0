#include "tools/signal_cleanup.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace velmorin {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so a lock-free atomic and nothing that allocates.
std::atomic<const Temporary*> registered{nullptr};
static_assert(std::atomic<const Temporary*>::is_always_lock_free);

extern "C" void RemoveAndEnd(int signal) {
  if (const Temporary* t = registered.load()) ::unlinkat(t->folder, t->name, 0);
  // The handler was reset to the default on entry: the signal ends the program on return.
  ::raise(signal);
}

sigset_t HeldSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : Signals) sigaddset(&set, s);
  return set;
}

}  // namespace

void RemoveTemporaryOnSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int s : Signals) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = HeldSet();
    ::sigaction(s, &action, nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = HeldSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &old_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

bool RegisterTemporary(const Temporary* temporary) {
  const Temporary* none = nullptr;
  return registered.compare_exchange_strong(none, temporary);
}

void ForgetTemporary(const Temporary* temporary) {
  const Temporary* mine = temporary;
  registered.compare_exchange_strong(mine, nullptr);
}

}  // namespace velmorin

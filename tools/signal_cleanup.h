#pragma once
// An interrupted program leaves no temporary file: SIGINT, SIGTERM and SIGHUP remove it first.

#include <csignal>

namespace velmorin {

/// Installs the handlers that remove the registered temporary and then end the program as the
/// signal would. A signal ignored when the program started (nohup, a background job) stays ignored.
/// SIGXFSZ is ignored: a file-size limit then fails the write with EFBIG, which is reported and
/// cleaned up like any other write failure instead of killing the program mid-write.
void RemoveTemporaryOnSignals();

/// Holds back those signals while it lives, so that a temporary is never created, renamed or
/// removed without the handlers knowing.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

/// A named temporary: its name in an open folder, so that it goes even if the folder was moved.
struct Temporary {
  int folder;
  const char* name;
};

/// Makes temporary the one the handlers remove (it must live until Forget); false when another
/// one is registered already. Call with the signals held.
bool RegisterTemporary(const Temporary* temporary);
/// Forgets temporary if it is the registered one. Call with the signals held.
void ForgetTemporary(const Temporary* temporary);

}  // namespace velmorin

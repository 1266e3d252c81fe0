/*
 * Keeps one hook that callers share by reference.
 */
#include "window/form/test_hooks.h"

namespace velmorin::test_hooks {

FileDialog& OpenDialog() {
  // Built on the first call, empty until assigned.
  static FileDialog dialog;
  return dialog;
}

}  // namespace velmorin::test_hooks

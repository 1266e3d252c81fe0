#pragma once
// The toolkit's start without a display: one line that says so and names the console tool,
// in place of the toolkit's own report and abort.

namespace velmorin {

/// The line said when no display can be opened.
inline constexpr const char* NoDisplayLine =
    "velmorin-tel: needs a display to show its window, and none could be opened; "
    "velmorin-find searches the same directory file in a terminal (velmorin-find WORD...)";

/// While it lives, the toolkit's messages are held back. A fatal one, which the toolkit gives
/// when its platform (the display) cannot be opened, prints NoDisplayLine on stderr and ends
/// the process with exit status 2. Made around the application object's construction; at its
/// end the messages held are given as they would have been.
class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace velmorin

// velmorin-tel: the search window on the directory file the places' rule finds (velmorin.tel
// in the working directory, else the one the settings name, else a live one installed).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QSettings>

#include "directory/io/places.h"
#include "directory/text/codec.h"
#include "window/application.h"
#include "window/display_guard.h"
#include "window/program_options.h"
#include "window/session_end.h"
#include "window/texts.h"
#include "window/velmorin_tel.h"
#include "window/window_place.h"

int main(int argc, char** argv) {
  // Read before the application object, which needs a display: --help and --version and a
  // wrong option answer without one.
  const velmorin::ProgramRun run = velmorin::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (run.action) {
    case velmorin::ProgramRun::Action::Window: break;
    case velmorin::ProgramRun::Action::Help:
      return std::fputs(velmorin::Usage(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
    case velmorin::ProgramRun::Action::Version:
      return std::printf("velmorin-tel " VELMORIN_VERSION "\n") > 0 && std::fflush(stdout) == 0 ? 0 : 2;
    case velmorin::ProgramRun::Action::Refuse: std::fprintf(stderr, "%s\n", run.message.c_str()); return 2;
  }
  std::optional<velmorin::DisplayGuard> noDisplay(std::in_place);
  velmorin::TApplication application(argc, argv);
  noDisplay.reset();
  application.SetTitle(QString::fromUtf8(velmorin::texts::ProgramName));
  // The build gives the installed files' places relative to the program's folder.
  velmorin::TVelmorinTel VelmorinTel(velmorin::DirectoryPlaces(
      velmorin::PlaceRule::Usual(velmorin::InstalledFile(VELMORIN_DIRECTORY_FILE_FROM_BIN))));
  VelmorinTel.OfferDemo(velmorin::InstalledFile(VELMORIN_DEMO_FILE_FROM_BIN));
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, velmorin::SettingsFolder, velmorin::SettingsName);
  velmorin::RestorePlace(VelmorinTel, settings);
  // The session's end (SIGTERM, the session manager) keeps the place as a close does.
  const velmorin::SessionEnd sessionEnd(VelmorinTel, [&] { velmorin::KeepPlace(VelmorinTel, settings); });
  const int code = application.Run(VelmorinTel);
  velmorin::KeepPlace(VelmorinTel, settings);
  return code;
}

// velmorin-tel: the search window on the directory file named on the command line, else the
// one the places' rule finds (velmorin.tel in the working directory, else the one the settings
// name, else a live one installed). A second start hands its request to the window running.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <QDir>
#include <QSettings>

#include "directory/io/places.h"
#include "directory/text/codec.h"
#include "window/toolkit/application.h"
#include "window/app/display_guard.h"
#include "window/app/program_options.h"
#include "window/app/session_end.h"
#include "window/app/single_instance.h"
#include "window/texts/texts.h"
#include "window/form/velmorin_tel.h"
#include "window/app/window_place.h"

namespace {

// How long a second start waits for the running window to take its request.
constexpr std::chrono::seconds HandOverWait{5};

int Answered(const velmorin::ProgramRun& run) {
  switch (run.action) {
    case velmorin::ProgramRun::Action::Window: break;
    case velmorin::ProgramRun::Action::Help:
      return std::fputs(velmorin::Usage(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
    case velmorin::ProgramRun::Action::Version:
      return std::printf("velmorin-tel " VELMORIN_VERSION "\n") > 0 && std::fflush(stdout) == 0 ? 0 : 2;
    case velmorin::ProgramRun::Action::Refuse: std::fprintf(stderr, "%s\n", run.message.c_str()); return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before the application object, which needs a display: the
  // toolkit's options are still among the arguments then, and nothing else is acted on.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const velmorin::ProgramRun early = velmorin::ReadCommandLine(raw, QDir::currentPath());
  if (early.action == velmorin::ProgramRun::Action::Help || early.action == velmorin::ProgramRun::Action::Version) {
    return Answered(early);
  }
  std::optional<velmorin::DisplayGuard> noDisplay(std::in_place);
  velmorin::TApplication application(argc, argv);
  noDisplay.reset();
  // The toolkit has taken its own options out: what is left is the program's.
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const velmorin::ProgramRun run = velmorin::ReadCommandLine(args, QDir::currentPath());
  if (const int code = Answered(run); code >= 0) return code;

  const QString socket = velmorin::InstanceSocketPath(QGuiApplication::platformName());
  if (!socket.isEmpty()) {
    switch (velmorin::HandTo(socket, run.request, HandOverWait)) {
      case velmorin::HandOver::Taken: return 0;
      case velmorin::HandOver::NoAnswer:
        std::fputs("velmorin-tel: the window running did not answer\n", stderr);
        return 1;
      case velmorin::HandOver::NoWindow: break;
    }
  }

  application.SetTitle(QString::fromUtf8(velmorin::texts::ProgramName));
  // The build gives the installed files' places relative to the program's folder.
  velmorin::PlaceRule rule = velmorin::PlaceRule::Usual(velmorin::InstalledFile(VELMORIN_DIRECTORY_FILE_FROM_BIN));
  if (!run.request.file.isEmpty()) rule.named = QFile::encodeName(run.request.file).toStdString();
  velmorin::TVelmorinTel VelmorinTel{velmorin::DirectoryPlaces(std::move(rule))};
  VelmorinTel.OfferDemo(velmorin::InstalledFile(VELMORIN_DEMO_FILE_FROM_BIN));
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, velmorin::SettingsFolder, velmorin::SettingsName);
  velmorin::RestorePlace(VelmorinTel, settings);
  // The session's end (SIGTERM, the session manager) keeps the place as a close does.
  const velmorin::SessionEnd sessionEnd(VelmorinTel, [&] { velmorin::KeepPlace(VelmorinTel, settings); });
  VelmorinTel.Opening().KeepIn(settings);
  if (!run.request.file.isEmpty()) VelmorinTel.Opening().Remember(run.request.file);
  if (!run.request.query.isEmpty()) {
    VelmorinTel.eSearch.setText(run.request.query);
    VelmorinTel.bSearchClick(&VelmorinTel.bSearch);
  }

  velmorin::InstanceServer server([&VelmorinTel](const velmorin::Request& request) {
    velmorin::TApplication::Handle([&] { VelmorinTel.Answer(request); });
  });
  // Two starts at once: the one that did not get the socket hands over to the one that did.
  if (!socket.isEmpty() && !server.Listen(socket) &&
      velmorin::HandTo(socket, run.request, HandOverWait) == velmorin::HandOver::Taken) {
    return 0;
  }
  const int code = application.Run(VelmorinTel);
  velmorin::KeepPlace(VelmorinTel, settings);
  return code;
}

// velmorin-tel: the search window on velmorin.tel in the working directory, else on the one
// installed with the program.

#include <cstdio>
#include <cstring>

#include "directory/io/installed_file.h"
#include "directory/text/codec.h"
#include "window/application.h"
#include "window/texts.h"
#include "window/velmorin_tel.h"

int main(int argc, char** argv) {
  // Its one option answers without a display, as the console tools' --version does.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return std::printf("velmorin-tel " VELMORIN_VERSION "\n") > 0 && std::fflush(stdout) == 0 ? 0 : 2;
  }
  velmorin::TApplication application(argc, argv);
  application.SetTitle(QString::fromUtf8(velmorin::texts::ProgramName));
  // The build gives the installed file's place relative to the program's folder.
  velmorin::TVelmorinTel VelmorinTel(velmorin::DirectoryPlaces(
      std::string(velmorin::DirectoryFileName), velmorin::InstalledFile(VELMORIN_DIRECTORY_FILE_FROM_BIN)));
  return application.Run(VelmorinTel);
}

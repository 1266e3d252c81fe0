// velmorin-tel: the search window on velmorin.tel in the working directory.

#include "window/application.h"
#include "window/texts.h"
#include "window/velmorin_tel.h"

int main(int argc, char** argv) {
  velmorin::TApplication application(argc, argv);
  application.SetTitle(QString::fromUtf8(velmorin::texts::ProgramName));
  velmorin::TVelmorinTel VelmorinTel;
  return application.Run(VelmorinTel);
}

#include "window/toolkit/window_icon.h"

#include "window/texts/texts.h"

namespace velmorin {

QIcon PackagedIcon() {
  QIcon icon;
  // packaging/icons, compiled in (window/CMakeLists.txt): no installed file can be missing.
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"}) {
    icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(QLatin1String(size), QLatin1String(texts::DesktopId)));
  }
  return icon;
}

QIcon ProgramIcon() { return QIcon::fromTheme(QString::fromLatin1(texts::DesktopId), PackagedIcon()); }

}  // namespace velmorin

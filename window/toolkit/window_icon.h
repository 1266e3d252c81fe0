#pragma once
// The program's icon: the desktop theme's, as installed with the menu entry, else the
// packaged pictures compiled into the program.

#include <QIcon>

namespace velmorin {

/// The theme's icon named as the menu entry (texts::DesktopId), falling back on the packaged
/// pictures, which a program run from its build folder or a theme without it needs.
QIcon ProgramIcon();

/// The packaged pictures alone, at each size they come in.
QIcon PackagedIcon();

}  // namespace velmorin

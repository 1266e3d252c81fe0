#pragma once
// The window's size and place, kept from one run to the next. The designed place stays for the
// first start and whenever the kept one cannot be reached on the screens there are now.

#include <optional>

#include <QList>
#include <QRect>
#include <QSettings>
#include <QWidget>

namespace velmorin {

/// The user's settings file: $XDG_CONFIG_HOME/velmorin-tel/velmorin-tel.conf (~/.config by
/// default). It holds the window's place, beside the user's own [Directory] File= (the tools
/// read that group without the toolkit, directory/io/places.h).
inline constexpr const char* SettingsFolder = "velmorin-tel";
inline constexpr const char* SettingsName = "velmorin-tel";

/// The window as kept: its inner rectangle on the screen (its normal one when maximized), and
/// whether it was maximized.
struct WindowPlace {
  QRect inner;
  bool maximized = false;
};

/// True when a window there can be reached and moved: the top strip of the inner rectangle,
/// below the title bar, shows whole and at least GripWidth pixels wide (the window's width, if
/// less) within one of these available screen areas.
bool Reachable(const QRect& inner, const QList<QRect>& screens);
inline constexpr int GripWidth = 64;
inline constexpr int GripHeight = 24;

/// The kept place, or none when nothing (or nothing sound) is kept.
std::optional<WindowPlace> ReadPlace(QSettings& settings);
void WritePlace(QSettings& settings, const WindowPlace& place);

/// Before the window is shown: puts it where it was kept, if that can be reached on the screens
/// now, at most as large as that screen; else it stays where it is (the designed place).
void RestorePlace(QWidget& window, QSettings& settings);
/// After the window has closed: keeps its place for the next run. A failure to write is left
/// unsaid: the next run only starts at the designed place.
void KeepPlace(const QWidget& window, QSettings& settings);

}  // namespace velmorin

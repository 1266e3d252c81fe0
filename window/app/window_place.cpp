/*
 * Carries a window's rectangle and maximized flag from one run to the next through two settings
 * keys. Restoring reads them, looks for a present screen that shows enough of the window's top
 * strip, shrinks the size to that screen and applies it; failing any check leaves the window
 * untouched. Keeping writes both keys back.
 */
#include "window/app/window_place.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

namespace velmorin {
namespace {

constexpr const char* InnerKey = "window/geometry";
constexpr const char* MaximizedKey = "window/maximized";

// The available area of the first screen on which a window there can be reached.
std::optional<QRect> ScreenFor(const QRect& inner, const QList<QRect>& screens) {
  const QRect grip(inner.topLeft(), QSize(inner.width(), GripHeight));
  for (const QRect& screen : screens) {
    const QRect shown = grip & screen;
    // On a screen spanning x 0 to 1919, an 800 wide window at x 1856 shows 64 columns and passes;
    // at 1857 it shows 63 and fails.
    if (shown.height() == GripHeight && shown.width() >= std::min(GripWidth, inner.width())) return screen;
  }
  return std::nullopt;
}

QList<QRect> AvailableScreens() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

bool Reachable(const QRect& inner, const QList<QRect>& screens) {
  return inner.isValid() && ScreenFor(inner, screens).has_value();
}

std::optional<WindowPlace> ReadPlace(QSettings& settings) {
  const QVariant inner = settings.value(InnerKey);
  if (!inner.canConvert<QRect>()) return std::nullopt;
  const QRect rect = inner.toRect();
  if (!rect.isValid()) return std::nullopt;
  return WindowPlace{rect, settings.value(MaximizedKey, false).toBool()};
}

void WritePlace(QSettings& settings, const WindowPlace& place) {
  settings.setValue(InnerKey, place.inner);
  settings.setValue(MaximizedKey, place.maximized);
  // Written out at once, since a session manager may kill the process soon after asking.
  settings.sync();
}

void RestorePlace(QWidget& window, QSettings& settings) {
  const std::optional<WindowPlace> kept = ReadPlace(settings);
  if (!kept) return;
  const std::optional<QRect> screen = ScreenFor(kept->inner, AvailableScreens());
  if (!screen) return;
  // A screen smaller than the one the place was kept on still shows the whole window.
  const QRect inner(kept->inner.topLeft(), kept->inner.size().boundedTo(screen->size()));
  // Set before maximizing, so that un-maximizing returns to this rectangle.
  window.setGeometry(inner);
  if (kept->maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void KeepPlace(const QWidget& window, QSettings& settings) {
  const bool maximized = window.isMaximized();
  // A maximized window's own geometry would lose the size to return to.
  WritePlace(settings, {maximized ? window.normalGeometry() : window.geometry(), maximized});
}

}  // namespace velmorin

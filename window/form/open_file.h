#pragma once
// Opening another directory file in the window: the Open control beside the search button,
// with its menu of the files opened last, Ctrl+O, and a file dropped on the window.

#include <functional>

#include <QMenu>
#include <QObject>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include "window/form/recent_files.h"

class QAction;

namespace velmorin {

/// The filter of the Open dialog: directory files first, then every file.
QString OpenFilter();

/// Gives the window its ways of opening a file. button shows the menu (Open..., then the
/// recent files); Ctrl+O opens the dialog from anywhere in the window.
class FileOpening final : public QObject {
 public:
  /// open opens a file in the window; folder is where the dialog starts (the current file's).
  FileOpening(QWidget& window, QToolButton& button, std::function<void(const QString&)> open,
              std::function<QString()> folder);

  /// Opens file as the user asked for it: in the window, and first among the recent files.
  void Open(const QString& file);
  /// Puts file first among the recent files without opening it (the window opened it already).
  void Remember(const QString& file);
  /// The Open dialog (or the tests' hook in its place); opens the file chosen, if any.
  void Ask();
  /// A file dropped on widget (which would take it as text otherwise) opens it.
  void TakeDropsOn(QWidget& widget);

  RecentFiles& Recent() noexcept { return recent_; }
  /// Reads the recent files from settings, and keeps them there.
  void KeepIn(QSettings& settings);
  QMenu& Menu() noexcept { return menu_; }
  QAction& OpenAction() noexcept { return *openAction_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refill();

  QWidget& window_;
  std::function<void(const QString&)> open_;
  std::function<QString()> folder_;
  RecentFiles recent_;
  QMenu menu_;
  QAction* openAction_;  // owned by the window, whose shortcut it is
};

}  // namespace velmorin

#pragma once
// The directory files opened last, offered again in the Open menu and kept in the settings
// beside the window's place.

#include <QSettings>
#include <QStringList>

namespace velmorin {

/// How many files are offered again.
inline constexpr qsizetype RecentFilesKept = 5;

/// The files opened last, the most recent first, each once.
class RecentFiles {
 public:
  const QStringList& Files() const noexcept { return files_; }
  /// file was opened: it goes first (from where it was, if listed), the oldest past the
  /// count drops off; kept at once in the settings, if any, so that no way the program ends
  /// loses it.
  void Add(const QString& file);
  /// Reads the kept list (unsound entries left out) and keeps every change there from now on.
  void KeepIn(QSettings& settings);

 private:
  QStringList files_;
  QSettings* settings_ = nullptr;
};

}  // namespace velmorin

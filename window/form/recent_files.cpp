#include "window/form/recent_files.h"

namespace velmorin {
namespace {

constexpr const char* FilesKey = "recent/files";

}  // namespace

void RecentFiles::Add(const QString& file) {
  files_.removeAll(file);
  files_.prepend(file);
  while (files_.size() > RecentFilesKept) files_.removeLast();
  if (settings_ == nullptr) return;
  settings_->setValue(FilesKey, files_);
  settings_->sync();
}

void RecentFiles::KeepIn(QSettings& settings) {
  settings_ = &settings;
  files_.clear();
  // A hand-edited list may hold blanks, repeats, relative paths or more than are kept.
  for (const QString& file : settings.value(FilesKey).toStringList()) {
    if (file.startsWith(u'/') && !files_.contains(file) && files_.size() < RecentFilesKept) files_.append(file);
  }
}

}  // namespace velmorin

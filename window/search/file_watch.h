#pragma once
// The directory file checked on a thread of its own, again whenever the window asks.

#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include <QObject>

#include "window/search/file_check.h"

namespace velmorin {

/// Runs one check at a time off the window's thread; a check asked for meanwhile runs after
/// it, and only its verdict is told. Lives on the window's thread, where it tells.
class FileWatch final : public QObject {
 public:
  /// Called on the window's thread: the verdict, whether it differs from the last one told
  /// (the first one does), and the tag its check was asked with.
  using Told = std::function<void(const FileVerdict& verdict, bool changed, CheckTag tag)>;

  /// shiftGiven: the window's searches read with a shift given them.
  FileWatch(DirectoryPlaces places, Told told, bool shiftGiven = false);
  /// Waits for the check running: it reads at most a MiB of a regular file.
  ~FileWatch() override;
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  /// Checks the file, reading it only when its identity changed.
  void Check(CheckTag tag);
  /// True when no check runs or waits.
  bool Idle() const noexcept { return !running_; }
  /// The last verdict told, and its tag.
  const std::optional<FileVerdict>& Last() const noexcept { return last_; }
  CheckTag LastTag() const noexcept { return lastTag_; }

 private:
  void Run(CheckTag tag);
  void Over();

  const DirectoryPlaces places_;
  const Told told_;
  const bool shiftGiven_;
  std::optional<FileVerdict> last_;
  std::optional<FileVerdict> lastTold_;  // what "changed" is measured against
  CheckTag lastTag_;
  bool running_ = false;
  std::optional<CheckTag> again_;  // asked while one ran
  CheckTag runningTag_;
  FileVerdict result_;  // the thread's, until it says it is over
  std::jthread thread_;
};

}  // namespace velmorin

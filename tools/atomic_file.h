#pragma once
// A file written whole or not at all: a temporary in the target's folder, put in its place.

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "directory/io/descriptor.h"
#include "tools/output_target.h"
#include "tools/signal_cleanup.h"

namespace velmorin {

/// The write(2) the file uses; tests put a failing one in its place.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

/// For tests: every temporary named, as on a filesystem without unnamed files.
void UseNamedTemporaries(bool named) noexcept;

/// Collects bytes in a temporary file in the target's folder; Commit puts it in place of the
/// target's name, otherwise it goes. The temporary has no name while it is written where the
/// filesystem allows it, so that nothing is left even when the program is killed; elsewhere it
/// is a named file that SIGINT, SIGTERM and SIGHUP remove (see RemoveTemporaryOnSignals).
/// A replaced file's mode is kept without its set-user-ID and set-group-ID bits, and when run
/// as root its owner and group as well.
class AtomicFile {
 public:
  /// Creates the temporary; target must outlive the file. Raises DirectoryError.
  explicit AtomicFile(const OutputTarget& target, WriteCall write = {});
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Appends bytes (buffered); raises DirectoryError.
  void Write(std::string_view bytes);
  /// Flushes and syncs the temporary, renames it over the target and syncs the folder; raises
  /// DirectoryError.
  void Commit();
  /// True when the temporary has no name (it needs none to be cleaned up).
  bool unnamed() const noexcept { return unnamed_; }

 private:
  void Flush();
  void Fail(int code);
  void Name();
  void Register();
  void Discard() noexcept;
  const OutputTarget& target_;
  WriteCall write_;
  Descriptor fd_;
  bool unnamed_ = false;
  std::string temp_;  // the temporary's name in the folder, while it has one
  Temporary registered_{};
  std::string pending_;
};

}  // namespace velmorin

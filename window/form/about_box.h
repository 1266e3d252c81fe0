#pragma once
// F1's box: the program's name and version, the directory file searched (its path, size, date,
// entries and what its check found), and the licence. The entries are counted off the window's
// thread and shown when the count arrives.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include <QDialog>
#include <QLabel>

#include "window/search/file_check.h"

namespace velmorin {

/// The entries of the file at path: its separators, each of which ends one. Reads it whole, a
/// MiB at a time, so it blocks: off the window's thread. Empty when stop was asked for first.
/// Throws DirectoryError when the file cannot be opened or read.
std::optional<std::uint64_t> CountEntries(const std::string& path, const std::stop_token& stop);

/// What the file's check found, in a few words of the window's language.
QString VerdictBrief(const FileVerdict& verdict);

/// A file's count of entries, kept so that the file is counted once while it stays the same.
struct EntryCount {
  std::string path;
  FileIdentity identity;
  std::uint64_t entries = 0;
};

class AboutBox final : public QDialog {
 public:
  /// verdict: the last check of the window's file, if any; known: its count from before, which
  /// spares a count when it is of the same file unchanged; counted gets a new count.
  AboutBox(const std::optional<FileVerdict>& verdict, const std::optional<EntryCount>& known,
           std::function<void(const EntryCount&)> counted, QWidget* parent = nullptr);
  /// Stops the count and waits for its thread.
  ~AboutBox() override;
  AboutBox(const AboutBox&) = delete;
  AboutBox& operator=(const AboutBox&) = delete;

  QLabel Name;  ///< the program's name and version
  QLabel Path;
  QLabel Size;
  QLabel Date;
  QLabel Entries;  ///< "counting..." until the count arrives
  QLabel Verdict;
  QLabel Licence;

  /// True while the entries are being counted.
  bool Counting() const noexcept { return counting_; }

 private:
  void Count(const FileVerdict& verdict);

  std::function<void(const EntryCount&)> counted_;
  bool counting_ = false;
  std::jthread counter_;  // last: stopped and joined first
};

}  // namespace velmorin

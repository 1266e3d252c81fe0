#pragma once
// A window on a directory file of its own, with typing, the lines shown and the errors reported.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTest>

#include "tests/support/support.h"
#include "tests/window/print.h"
#include "window/status/error_box.h"
#include "window/form/velmorin_tel.h"

namespace velmorin::testing {

// Runs the event loop until done() holds; false when a minute passed first.
template <class Done>
bool WaitUntil(const Done& done) {
  QDeadlineTimer deadline(std::chrono::minutes(1));
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(1);
  }
  return true;
}

/// Stored file bytes of entries written in UTF-8.
std::string StoredUtf8(const std::vector<const char*>& entries);
/// The lines the window must show for a query, as the oracle finds them, in UTF-8.
QStringList Expected(const QString& query, const std::string& fileBytes);
/// The shift note a search of the file says, as the console tool says it on stderr
/// (ResultSink::ShiftUntold), in the status line's words; empty when it says none.
QString SearchsShiftNote(const std::string& path);

/// Each test gets a folder, a window on its velmorin.tel, and a record of error reports.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes the directory file of the window.
  void Store(const std::string& bytes) const { WriteFile(file_, bytes); }
  /// A shown window on the folder's file (or on places), with these search options, once its
  /// file has been checked.
  TVelmorinTel& Open(const SearchOptions& options = {}, std::size_t shownBound = ShownCharsBound);
  TVelmorinTel& OpenOn(const DirectoryPlaces& places, const SearchOptions& options = {},
                       std::size_t shownBound = ShownCharsBound, SourceOpener open = {});

  /// Replaces the query as typed keys, one character at a time.
  void Type(const QString& query);
  /// Enter in the query field, and the search's end.
  void PressEnter();
  /// Runs the event loop until the window's search has ended (its last line listed, its
  /// status said, an error reported) and every search thread is gone.
  void WaitForSearch();
  /// Runs the event loop until the window's check of its file has told what it found.
  void WaitForCheck();
  /// The result list, one element a line; empty when the list is empty.
  QStringList Shown() const;

  struct ShownError {
    ErrorReport report;
    bool buttonEnabled;  // bSearch's state while the box showed
    QStringList lines;   // the list while the box showed
  };
  std::vector<ShownError> errors_;
  /// Searches tell the file's shift as the program's do. Else, and by default, the options
  /// give the default shift: a test of something else does not hang on how the shift of its
  /// small file is told (the window then tells nothing of it either).
  bool detectShift_ = false;
  TempDir dir_;
  std::string file_ = dir_ / "velmorin.tel";
  std::unique_ptr<TVelmorinTel> window_;
};

}  // namespace velmorin::testing

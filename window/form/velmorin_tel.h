#pragma once
// The program's only window: the query field, the search button, the status line and the
// result list.

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "directory/text/codec.h"
#include "directory/search.h"
#include "window/form/about_box.h"
#include "window/search/directory_file.h"
#include "window/search/directory_places.h"
#include "window/form/field_keys.h"
#include "window/search/file_watch.h"
#include "window/form/open_file.h"
#include "window/form/request.h"
#include "window/search/result_feed.h"
#include "window/list/result_list.h"
#include "window/search/search_runner.h"
#include "window/form/status_line.h"
#include "window/status/status_model.h"

namespace velmorin {

class LineMarks;

/// How long typing must pause before the window searches what was typed.
inline constexpr std::chrono::milliseconds TypingPause{200};
/// A search running longer than this shows how far it has read.
inline constexpr std::chrono::milliseconds ProgressAfter{500};

/// What a window may be given besides its places: the program gives nothing, and a test or a
/// benchmark its own search options, a bound to reach with few entries, and a source to read
/// in place of the file.
struct WindowOptions {
  SearchOptions search{};
  std::size_t shownBound = ShownCharsBound;
  SourceOpener open{};  // empty: the directory file
};

/// The search window, built in code; its controls are its members, in the window's field order.
/// Searches run on threads of their own: the window takes typing, Escape and closing at any time.
class TVelmorinTel : public QWidget {
 public:
  /// places are where each search looks for the directory file.
  explicit TVelmorinTel(DirectoryPlaces places = DirectoryPlaces(std::string(DirectoryFileName)))
      : TVelmorinTel(std::move(places), WindowOptions{}) {}
  TVelmorinTel(DirectoryPlaces places, WindowOptions options);
  ~TVelmorinTel() override;

  ResultList mText;
  QFrame Panel1;
  QLineEdit eSearch;
  QLabel Label1;
  QPushButton bSearch;
  /// Beside the button: the menu that opens another directory file or one opened last.
  QToolButton bOpen;
  /// The row below the query: searching, how many were found, or what else to know.
  StatusLine lStatus;

  /// bSearch's click: starts listing every entry that holds all words of eSearch; the lines
  /// come while the scan runs. A failure leaves the lines found so far and the button enabled,
  /// and reaches the error box.
  void bSearchClick(QObject* Sender);

  /// The made-up demo directory that the error box offers when no directory file is found, and
  /// that the status line and the caption name as such while it is searched; none by default.
  void OfferDemo(std::string demo);
  /// Searches file from now on, whatever the places say (a file opened in the window); the
  /// query, if any, is searched in it at once.
  void OpenFile(const std::string& file);

  /// F1: opens the About box on the file last checked (or raises the open one), and returns it.
  AboutBox* ShowAbout();
  /// The About box while it is open.
  AboutBox* About() const noexcept { return about_; }
  /// A file the user chose (the command line, Open, a drop, the recent files): opened as by
  /// OpenFile, and first among the recent files.
  void OpenChosen(const QString& file) { opening_.Open(file); }
  /// What a second start of the program asks for: the window comes to the front, opens the
  /// file if one is named, and searches the query if one is given.
  void Answer(const Request& request);
  /// The Open control's menu, dialog and recent files.
  FileOpening& Opening() noexcept { return opening_; }

  /// True from a search's start until its last line is in the list or it is stopped.
  bool Searching() const noexcept { return runner_.Running(); }
  /// True when no search thread is left, those of stopped searches included.
  bool SearchesIdle() const noexcept { return runner_.Idle(); }
  /// How many searches the window has started.
  std::uint64_t SearchesStarted() const noexcept { return runner_.Started(); }
  /// True when no check of the directory file runs or waits.
  bool FileChecked() const noexcept { return watch_.Idle(); }
  /// The typing pause, for tests that need a longer or a shorter one.
  void SetTypingPause(std::chrono::milliseconds pause) { pause_.setInterval(pause); }
  /// The queries searched so far, for Up and Down in eSearch.
  const QueryHistory& History() const noexcept { return keys_.History(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Layout();
  void Describe();
  void Typed();
  void StartSearch(Asked asked);
  void SearchEnded(const ResultFeed& feed, SearchEnd end, const std::exception_ptr& error, Asked asked,
                   const QString& typed);
  // The error box, or the status line's note, for a failed search.
  void Failed(const std::exception_ptr& told, Asked asked);
  // Names the directory file searched where the query's panel shows it, in a tool tip.
  void Searched(const std::string& file);
  void CheckFile(CheckFor reason);
  void Checked(const FileVerdict& verdict, bool changed, CheckTag tag);
  // The box for a file that is no directory file, searched with Enter.
  void FailNotDirectory(const std::string& path);
  // The status line and the caption show what the model says now.
  void ShowStatus();
  void ShowProgress();
  // The failure as the error box gets it: with the demo's button when no file was found.
  std::exception_ptr WithDemoOffer(const std::exception_ptr& error);
  void ButtonOff();
  void ButtonOn();

  LineMarks* marks_;  // owned by mText
  FieldKeys keys_;
  const DirectoryPlaces places_;  // what a failure names as looked in
  SearchRunner runner_;
  QTimer pause_;
  QTimer progress_;  // while a search runs: how far it has read
  bool buttonHadFocus_ = false;
  const QWidget* focusTakenTo_ = nullptr;  // where disabling the button put its focus
  StatusModel status_;                     // what lStatus and the caption say
  std::string demo_;                       // whole; empty: no demo to offer
  std::string toldPath_;                   // the file of the last verdict of the file's check
  QPointer<AboutBox> about_;               // while open
  std::optional<EntryCount> counted_;      // the last count of entries, for the next About
  FileOpening opening_;                    // after bOpen and toldPath_, which it uses
  FileWatch watch_;                        // last: its thread ends before the rest goes
};

}  // namespace velmorin

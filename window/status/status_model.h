#pragma once
// What the status line and the caption say, decided from the window's events alone: no widget
// here, so every order of typing, searching and checking is tried without a window.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <QString>

#include "window/search/file_check.h"
#include "window/status/outcome.h"
#include "window/status/search_notes.h"
#include "window/texts/texts.h"

namespace velmorin {

/// Who asked for a search: its failure goes to the error box when the user pressed for it,
/// and to the status line when typing paused, so that no box interrupts the typing.
enum class Asked { ByButton, ByPause };

/// What a query asks for at a search's start.
enum class QueryIs {
  Blank,     // nothing to search: nothing found, nothing said
  OneWaits,  // one character that typing alone asked for: it waits for Enter
  Searched,  // the search starts
};

/// The window's status line and caption, as the events so far decide them. A later search
/// overrides what an earlier one, or a check asked for before it, would still say.
class StatusModel {
 public:
  const QString& Status() const noexcept { return status_; }
  const QString& Caption() const noexcept { return caption_; }
  /// Searches asked for so far, blank ones included.
  std::uint64_t SearchesAsked() const noexcept { return asked_; }
  /// The tag of a check asked for now.
  CheckTag TagFor(CheckFor reason) const noexcept { return {asked_, reason}; }

  /// The file searched from now on is the demo, or is not; the caption names it as such.
  void OnDemo(bool demo) noexcept { onDemo_ = demo; }
  bool Demo() const noexcept { return onDemo_; }
  /// A file was opened in the window: the caption is the program's, the demo's word after it.
  void FileOpened(bool demo);

  /// The check's verdict arrived: newPlace when its path differs from the last verdict's,
  /// running while a search runs. True when the verdict needs the error box (a file that is no
  /// directory file, searched with Enter): the window then tells Failed.
  bool Checked(const FileVerdict& verdict, bool changed, CheckTag tag, bool newPlace, bool running);
  /// A key changed the query; running: the search running was abandoned for it.
  void Typed(bool abandoned);
  /// A search was asked for.
  void Started(Asked asked, QueryIs query);
  /// The file the search read, once it is known.
  void Read(const std::string& file) { lastSearched_ = file; }
  /// While a search runs: the share of the file read (none yet), the pass over it, and what
  /// the search told so far.
  void Progress(std::optional<double> share, int pass, const SearchNotes& notes);
  /// The search ran to its end. lastCheck: the last verdict of a check that is over, with its
  /// tag, none while one runs. True when that verdict needs the error box, as Checked.
  bool Done(const SearchTally& tally, const QString& typed, const FileVerdict* lastCheck, CheckTag lastTag);
  /// Escape stopped the search.
  void Stopped(const SearchTally& tally);
  /// The search failed; the note is shown at once when typing asked for it. Asked with Enter,
  /// the error box tells it first: true when the window must show the box, then call BoxClosed.
  bool Failed(const std::exception_ptr& error, Asked asked);
  /// The error box of the failure closed: its note stays until the next search, unless one was
  /// asked for while the box showed.
  void BoxClosed(const std::exception_ptr& error, std::uint64_t askedAtFailure);

 private:
  bool TellForeign(const FileVerdict& verdict);
  QString ProgramCaption() const;

  QString status_;
  QString caption_ = QString::fromUtf8(texts::ProgramName);
  std::uint64_t asked_ = 0;
  Asked lastAsked_ = Asked::ByButton;  // who asked for the last search
  bool lastDone_ = false;              // the last search asked for ran to its end
  bool onDemo_ = false;                // the file searched is the demo
  std::string lastSearched_;           // whole: the file the last search that opened one read
};

/// The status line's short note of a failure, as it stays after the error box.
QString FailureStatus(const std::exception_ptr& error);

}  // namespace velmorin

#pragma once
// Searches on threads of their own, their lines moved into the result list on the window's
// thread once a frame.

#include <chrono>
#include <cstdint>
#include <optional>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include "directory/base/options.h"
#include "directory/query/prepared_query.h"
#include "window/search/directory_file.h"
#include "window/search/directory_places.h"
#include "window/search/result_feed.h"

class QPlainTextEdit;

namespace velmorin {

/// How a search ended, for the window to say.
enum class SearchEnd { Done, Stopped, Failed };

/// Runs one search at a time into a list: a new one stops the one before, whose lines never
/// reach the list again. Lives on the window's thread, which it never blocks but to join a
/// thread that has been told to stop (it ends at its next read).
class SearchRunner final : public QObject {
 public:
  /// Called on the window's thread when the search ends; feed holds what the list got, file
  /// the whole path of the directory file it searched (empty when it was stopped).
  using Ended =
      std::function<void(const ResultFeed& feed, SearchEnd end, std::exception_ptr error, const std::string& file)>;

  SearchRunner(QPlainTextEdit& list, DirectoryPlaces places, SearchOptions options, std::size_t shownBound,
               SourceOpener open);
  /// Stops every search and joins its thread.
  ~SearchRunner() override;
  SearchRunner(const SearchRunner&) = delete;
  SearchRunner& operator=(const SearchRunner&) = delete;

  /// Starts a search of the code-page query; the one running is stopped and never ends for
  /// the caller. The list is the caller's to clear first.
  void Start(const PreparedQuery& query, Highlight highlight, Ended ended);
  /// Stops the running search: the lines it found so far go into the list, and its Ended
  /// comes now, with SearchEnd::Stopped. False when none runs.
  bool Stop();
  /// Stops the running search without a word: its Ended never comes.
  void Abandon();
  /// True while a search runs for the caller.
  bool Running() const noexcept { return current_ != nullptr; }
  /// How many searches were started.
  std::uint64_t Started() const noexcept { return generation_; }
  /// How far the running search's pass has read, 0 to 1, once it has run for at least after; empty
  /// before, with none running, or when its source has no size.
  std::optional<double> Share(std::chrono::milliseconds after) const;
  /// The running search's pass over the file, from 1 (the later ones seek similar entries); 0
  /// when none runs.
  unsigned Pass() const noexcept;
  /// What the running search told so far besides its lines; none when none runs.
  SearchNotes Notes() const noexcept { return current_ ? CurrentNotes() : SearchNotes{}; }
  /// True when no search thread is left, the stopped ones included, and a stopped search's
  /// lines are all in the list.
  bool Idle() const noexcept;

 private:
  struct Run;

  // On the window's thread: a search's thread has ended.
  void Over(std::uint64_t generation);
  // Once a frame: the lines found since move into the list, for a part of the frame at most.
  void Frame();
  // On the window's thread: the search's first take's worth of lines is kept.
  void Ready(std::uint64_t generation);
  SearchNotes CurrentNotes() const noexcept;
  // Once a frame after Stop: the stopped search's lines found until then go on into the list.
  void Drain();
  // The stopped search's lines are not wanted any more: a new search, or none.
  void DropDraining();

  QPlainTextEdit& list_;
  const DirectoryPlaces places_;
  const SearchOptions options_;
  const std::size_t shownBound_;
  const SourceOpener open_;
  QTimer frame_;
  std::uint64_t generation_ = 0;
  std::unique_ptr<Run> current_;
  std::vector<std::unique_ptr<Run>> stopping_;  // told to stop; gone when their threads end
  std::unique_ptr<Run> draining_;               // stopped by Stop; its lines still go into the list
};

}  // namespace velmorin

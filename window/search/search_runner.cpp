#include "window/search/search_runner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "directory/search.h"

namespace velmorin {
namespace {

using Clock = std::chrono::steady_clock;

// Lines found reach the list once a frame.
constexpr std::chrono::milliseconds FrameInterval{16};

// Lines found that a search in ranges holds ahead of the list: the list itself and the toolkit
// take most of the window's memory, and a broad query, counted on past the list's bound, fills
// any room ahead (16 MiB by default, and as much again kept for reuse) while the window only
// counts. With less room, ranges shorter than the library's (up to 16 MiB) keep the threads
// busy: a range of a broad query holds most of its bytes as lines found, and a thread whose
// range does not fit in the room ahead waits until the ranges before it are delivered. Chosen
// on the 2 GiB demo with the one-letter query (bench/window_live.cpp): as fast as with the
// library's room, and 12 MB less at the peak.
constexpr std::size_t WindowAheadBytes = 4 << 20;
constexpr std::uint64_t WindowRangeSize = 2 << 20;

SearchOptions ForTheWindow(SearchOptions options) {
  if (options.aheadBytes == 0) options.aheadBytes = WindowAheadBytes;
  if (options.rangeSize == 0) options.rangeSize = WindowRangeSize;
  return options;
}

}  // namespace

struct SearchRunner::Run {
  Run(std::uint64_t number, QPlainTextEdit& list, Highlight highlight, std::size_t bound, Ended onEnd)
      : generation(number), feed(list, std::move(highlight), bound), ended(std::move(onEnd)) {}
  // Told to stop first, so that the thread is joined within one read.
  ~Run() { feed.Stop(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const std::uint64_t generation;
  ResultFeed feed;
  const Ended ended;
  // Written by the search's thread before it tells the window's that it is over.
  SearchEnd end = SearchEnd::Done;
  std::exception_ptr error;
  std::string file;
  ReadProgress progress;
  const Clock::time_point started = Clock::now();
  bool over = false;       // the thread has ended and been joined
  bool cutAtStop = false;  // stopped past the bound, as its status said: the list ends saying so
  std::jthread thread;     // last: joined before the rest goes
};

SearchRunner::SearchRunner(QPlainTextEdit& list, DirectoryPlaces places, SearchOptions options, std::size_t shownBound,
                           SourceOpener open)
    : list_(list), places_(std::move(places)), options_(ForTheWindow(options)), shownBound_(shownBound),
      open_(open ? std::move(open) : SourceOpener(OpenDirectoryFile)) {
  frame_.setSingleShot(true);
  connect(&frame_, &QTimer::timeout, this, [this] { Frame(); });
}

SearchRunner::~SearchRunner() {
  // All are told at once, so their threads wind down together.
  if (current_) current_->feed.Stop();
  draining_.reset();  // told already
  for (const auto& run : stopping_) run->feed.Stop();
  current_.reset();
  stopping_.clear();
}

void SearchRunner::Start(const PreparedQuery& query, Highlight highlight, Ended ended) {
  Abandon();
  auto run = std::make_unique<Run>(++generation_, list_, std::move(highlight), shownBound_, std::move(ended));
  Run& r = *run;
  // The first take's worth of lines goes into the list at once, not at the first frame: a broad
  // query starts filling the list as soon as it can. (The thread posts, as at its end.)
  r.feed.WakeWhenReady(
      [this, generation = r.generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { Ready(generation); }, Qt::QueuedConnection);
      },
      LinesPerTake);
  r.thread = std::jthread([this, &r, query] {
    try {
      // Chosen at each search, so that a file put in place meanwhile is found.
      const std::string file = places_.Choose();
      r.file = WholePath(file);
      CountingSource source(open_(file), r.progress);
      SearchSource(query, source, file, r.feed.Queue(), options_);
    } catch (...) {
      r.error = std::current_exception();
    }
    r.end = r.error ? SearchEnd::Failed : r.feed.Stopped() ? SearchEnd::Stopped : SearchEnd::Done;
    // The source is closed by now. A runner gone before this arrives drops it.
    QMetaObject::invokeMethod(
        this, [this, generation = r.generation] { Over(generation); }, Qt::QueuedConnection);
  });
  current_ = std::move(run);
  frame_.start(FrameInterval);
}

bool SearchRunner::Stop() {
  if (!current_) return false;
  frame_.stop();
  std::unique_ptr<Run> run = std::move(current_);
  run->feed.Stop();
  // What it found until now is told at once; those lines follow into the list a frame's share
  // at a time, as while it ran: a broad query holds thousands, a long wait for the window.
  run->feed.Take(LinesPerTake);
  run->cutAtStop = run->feed.Cut();
  run->ended(run->feed, SearchEnd::Stopped, nullptr, std::string());
  draining_ = std::move(run);
  frame_.start(0);
  return true;
}

void SearchRunner::DropDraining() {
  if (!draining_) return;
  if (!draining_->over) stopping_.push_back(std::move(draining_));
  draining_.reset();
}

void SearchRunner::Abandon() {
  frame_.stop();
  DropDraining();
  if (!current_) return;
  current_->feed.Stop();
  if (!current_->over) stopping_.push_back(std::move(current_));
  current_.reset();
}

SearchNotes SearchRunner::CurrentNotes() const noexcept { return current_->feed.Notes(); }

bool SearchRunner::Idle() const noexcept { return current_ == nullptr && stopping_.empty() && draining_ == nullptr; }

std::optional<double> SearchRunner::Share(std::chrono::milliseconds after) const {
  if (!current_ || Clock::now() - current_->started < after) return std::nullopt;
  return current_->progress.Share();
}

unsigned SearchRunner::Pass() const noexcept {
  return current_ ? current_->progress.pass.load(std::memory_order_relaxed) : 0;
}

void SearchRunner::Over(std::uint64_t generation) {
  if (current_ && current_->generation == generation) {
    current_->thread.join();
    current_->over = true;
    Frame();
    return;
  }
  if (draining_ && draining_->generation == generation) {
    draining_->thread.join();
    draining_->over = true;
    Frame();
    return;
  }
  // A stopped one: its thread is at its end.
  std::erase_if(stopping_, [generation](const std::unique_ptr<Run>& run) { return run->generation == generation; });
}

void SearchRunner::Ready(std::uint64_t generation) {
  // Through the frame's timer: a frame already due keeps its turn among the other events.
  if (current_ && current_->generation == generation && frame_.remainingTime() != 0) frame_.start(0);
}

void SearchRunner::Frame() {
  if (!current_) {
    Drain();
    return;
  }
  if (current_->feed.Presenter().TakeForAFrame()) {
    frame_.start(0);
    return;
  }
  if (!current_->over) {
    frame_.start(FrameInterval);
    return;
  }
  std::unique_ptr<Run> run = std::move(current_);
  run->feed.Finish();
  run->ended(run->feed, run->end, run->error, run->file);
}

void SearchRunner::Drain() {
  if (!draining_) return;
  if (draining_->feed.Presenter().TakeForAFrame()) {
    frame_.start(0);
  } else if (draining_->over) {
    draining_->feed.FinishStopped(draining_->cutAtStop);
    draining_.reset();
  }
  // Else its thread ends soon, with nothing more kept; its end comes to Over.
}

}  // namespace velmorin

#include "window/search_runner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "directory/search.h"

namespace velmorin {
namespace {

using Clock = std::chrono::steady_clock;

// Lines found reach the list once a frame.
constexpr std::chrono::milliseconds FrameInterval{16};
// The part of a frame spent moving lines into the list; the rest stays for typing and painting.
// Lines still kept then follow as soon as the events waiting have been handled.
constexpr std::chrono::milliseconds FrameBudget{8};
// Lines moved between two looks at the clock.
constexpr std::size_t LinesPerTake = 1024;

// The path as the user can find the file by it, whatever the working directory.
std::string WholePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(path, failed);
  return failed ? path : whole.lexically_normal().string();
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
  bool over = false;    // the thread has ended and been joined
  std::jthread thread;  // last: joined before the rest goes
};

SearchRunner::SearchRunner(QPlainTextEdit& list, DirectoryPlaces places, SearchOptions options, std::size_t shownBound,
                           SourceOpener open)
    : list_(list), places_(std::move(places)), options_(options), shownBound_(shownBound),
      open_(open ? std::move(open) : SourceOpener(OpenDirectoryFile)) {
  frame_.setSingleShot(true);
  connect(&frame_, &QTimer::timeout, this, [this] { Frame(); });
}

SearchRunner::~SearchRunner() {
  // All are told at once, so their threads wind down together.
  if (current_) current_->feed.Stop();
  for (const auto& run : stopping_) run->feed.Stop();
  current_.reset();
  stopping_.clear();
}

void SearchRunner::Start(const std::string& query, Highlight highlight, Ended ended) {
  Abandon();
  auto run = std::make_unique<Run>(++generation_, list_, std::move(highlight), shownBound_, std::move(ended));
  Run& r = *run;
  r.thread = std::jthread([this, &r, query] {
    try {
      // Chosen at each search, so that a file put in place meanwhile is found.
      const std::string file = places_.Choose();
      r.file = WholePath(file);
      CountingSource source(open_(file), r.progress);
      SearchSource(query, source, file, r.feed, options_);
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
  run->feed.Take();  // what it found until now
  run->ended(run->feed, SearchEnd::Stopped, nullptr, std::string());
  if (!run->over) stopping_.push_back(std::move(run));
  return true;
}

void SearchRunner::Abandon() {
  frame_.stop();
  if (!current_) return;
  current_->feed.Stop();
  if (!current_->over) stopping_.push_back(std::move(current_));
  current_.reset();
}

std::optional<double> SearchRunner::Share(std::chrono::milliseconds after) const {
  if (!current_ || Clock::now() - current_->started < after) return std::nullopt;
  const std::uint64_t size = current_->progress.size.load(std::memory_order_relaxed);
  if (size == 0) return std::nullopt;
  const std::uint64_t done = current_->progress.Done();
  // Ranges read a little past their ends, and a second pass at offsets counts on.
  return static_cast<double>(std::min(done, size)) / static_cast<double>(size);
}

void SearchRunner::Over(std::uint64_t generation) {
  if (current_ && current_->generation == generation) {
    current_->thread.join();
    current_->over = true;
    Frame();
    return;
  }
  // A stopped one: its thread is at its end.
  std::erase_if(stopping_, [generation](const std::unique_ptr<Run>& run) { return run->generation == generation; });
}

void SearchRunner::Frame() {
  if (!current_) return;
  const Clock::time_point start = Clock::now();
  bool more = false;
  do {
    more = current_->feed.Take(LinesPerTake);
  } while (more && Clock::now() - start < FrameBudget);
  if (more) {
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

}  // namespace velmorin

#include "window/search/file_watch.h"

namespace velmorin {

FileWatch::FileWatch(DirectoryPlaces places, Told told, bool shiftGiven)
    : places_(std::move(places)), told_(std::move(told)), shiftGiven_(shiftGiven) {}

FileWatch::~FileWatch() {
  if (thread_.joinable()) thread_.join();
}

void FileWatch::Check(CheckTag tag) {
  if (running_) {
    again_ = tag;
    return;
  }
  Run(tag);
}

void FileWatch::Run(CheckTag tag) {
  running_ = true;
  runningTag_ = tag;
  thread_ = std::jthread([this, before = last_] {
    result_ = CheckDirectoryFile(places_, before, shiftGiven_);
    // A watch gone before this arrives drops it.
    QMetaObject::invokeMethod(
        this, [this] { Over(); }, Qt::QueuedConnection);
  });
}

void FileWatch::Over() {
  thread_.join();
  last_ = result_;
  lastTag_ = runningTag_;
  running_ = false;
  if (again_) {
    // A newer question is asked: this answer is not told, the next one is.
    const CheckTag tag = *again_;
    again_.reset();
    Run(tag);
    return;
  }
  const bool changed = !lastTold_ || lastTold_->path != last_->path || lastTold_->identity != last_->identity ||
                       lastTold_->problem != last_->problem;
  lastTold_ = last_;
  told_(*last_, changed, lastTag_);
}

}  // namespace velmorin

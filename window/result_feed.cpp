#include "window/result_feed.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "directory/codepage.h"
#include "window/texts.h"

namespace velmorin {

ResultFeed::ResultFeed(QPlainTextEdit& list, std::size_t bound, Clock clock)
    : list_(list), bound_(bound), clock_(std::move(clock)), lastRepaint_(clock_()) {}

ResultFeed::~ResultFeed() {
  try {
    Flush();
  } catch (...) {
    // Out of memory while unwinding: the lines already in the list stay.
  }
}

SinkReply ResultFeed::Record(std::string_view line) {
  if (line.size() > bound_ - chars_) {
    // Stopping before the entry that would pass the bound proves there are more.
    cut_ = true;
    return SinkReply::Stop;
  }
  chars_ += line.size();
  ++lines_;
  if (!waiting_.isEmpty()) waiting_ += QChar('\n');
  waiting_ += QString::fromStdString(Cp1251ToUtf8(line));
  Tick();
  return SinkReply::GoOn;
}

void ResultFeed::Tick() {
  if (!waiting_.isEmpty() && clock_() - lastRepaint_ >= RepaintInterval) Repaint();
}

void ResultFeed::Finish() {
  if (cut_) {
    Flush();
    list_.appendPlainText(QString::fromUtf8(texts::MoreEntries));
  }
  Repaint();
}

void ResultFeed::Repaint() {
  Flush();
  list_.viewport()->repaint();
  list_.verticalScrollBar()->repaint();
  lastRepaint_ = clock_();
}

void ResultFeed::Flush() {
  if (waiting_.isEmpty()) return;
  // One append for the frame's lines; each line of it becomes a line of the list.
  list_.appendPlainText(waiting_);
  waiting_.clear();
}

}  // namespace velmorin

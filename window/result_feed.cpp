#include "window/result_feed.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "directory/codepage.h"
#include "window/texts.h"

namespace velmorin {

ResultFeed::ResultFeed(QPlainTextEdit& list, std::size_t bound) : list_(list), bound_(bound) {
  sinceRepaint_.start();
}

SinkReply ResultFeed::Take(std::string_view line) {
  if (line.size() > bound_ - chars_) {
    // Stopping before the entry that would pass the bound proves there are more.
    cut_ = true;
    return SinkReply::Stop;
  }
  chars_ += line.size();
  ++lines_;
  list_.appendPlainText(QString::fromUtf8(Cp1251ToUtf8(line)));
  if (sinceRepaint_.elapsed() >= RepaintInterval.count()) Repaint();
  return SinkReply::GoOn;
}

void ResultFeed::Finish() {
  if (cut_) list_.appendPlainText(QString::fromUtf8(texts::MoreEntries));
  Repaint();
}

void ResultFeed::Repaint() {
  list_.viewport()->repaint();
  list_.verticalScrollBar()->repaint();
  sinceRepaint_.restart();
}

}  // namespace velmorin

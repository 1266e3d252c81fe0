// The result feed on a clock of the test's own: when lines reach the list, and the bound.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "window/result_feed.h"

namespace velmorin {
namespace {

using Time = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

class ResultFeedTest : public ::testing::Test {
 protected:
  ResultFeed::Clock clock() {
    return [this] { return now_; };
  }
  QStringList Listed() const {
    return list_.document()->isEmpty() ? QStringList{} : list_.toPlainText().split(QChar('\n'));
  }

  Time now_{};
  QPlainTextEdit list_;
};

TEST_F(ResultFeedTest, LinesOfOneFrameShowTogetherAtItsEnd) {
  ResultFeed feed(list_, {}, ShownCharsBound, clock());
  EXPECT_EQ(feed.Record("A 1"), SinkReply::GoOn);
  now_ += milliseconds(10);
  feed.Record("B 2");
  feed.Tick();
  EXPECT_TRUE(Listed().isEmpty()) << "repainted before a frame had passed";
  now_ += RepaintInterval;
  feed.Tick();  // the scan reads on without finding more
  EXPECT_EQ(Listed(), (QStringList{"A 1", "B 2"}));
  EXPECT_EQ(feed.Lines(), 2u);
}

TEST_F(ResultFeedTest, LineAfterAQuietFrameShowsAtOnce) {
  ResultFeed feed(list_, {}, ShownCharsBound, clock());
  now_ += milliseconds(500);
  feed.Record("A 1");
  EXPECT_EQ(Listed(), QStringList{"A 1"});
}

TEST_F(ResultFeedTest, WaitingLinesStayWhenTheSearchFails) {
  {
    ResultFeed feed(list_, {}, ShownCharsBound, clock());
    feed.Record("A 1");
    feed.Record("B 2");
  }  // gone without Finish, as when the search raised an error
  EXPECT_EQ(Listed(), (QStringList{"A 1", "B 2"}));
}

TEST_F(ResultFeedTest, BoundStopsBeforeTheLineThatWouldPassIt) {
  ResultFeed feed(list_, {}, 10, clock());
  EXPECT_EQ(feed.Record("ABCD"), SinkReply::GoOn);
  EXPECT_EQ(feed.Record("EFGH"), SinkReply::GoOn);
  EXPECT_EQ(feed.Record("IJ"), SinkReply::GoOn);  // exactly at the bound
  EXPECT_FALSE(feed.Cut());
  EXPECT_EQ(feed.Record("K"), SinkReply::Stop);
  EXPECT_TRUE(feed.Cut());
  feed.Finish();
  const QStringList listed = Listed();
  ASSERT_EQ(listed.size(), 4);
  EXPECT_EQ(listed.mid(0, 3), (QStringList{"ABCD", "EFGH", "IJ"}));
  EXPECT_EQ(listed[3], QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг."));
  EXPECT_EQ(feed.Lines(), 3u);
}

TEST_F(ResultFeedTest, EntriesAreShownFromTheCodePage) {
  ResultFeed feed(list_, {}, ShownCharsBound, clock());
  feed.Record("\xCD\xCE\xD0\xC1\xCE\xC5\xC2 \xA1");  // НОРБОЕВ Ў in Windows-1251
  feed.Finish();
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("НОРБОЕВ Ў")});
}

}  // namespace
}  // namespace velmorin

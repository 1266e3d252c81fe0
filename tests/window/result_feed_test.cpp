// The result feed: lines kept on the search's side until the window's side takes them, in file
// order across threads; stopping; the bound.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <QPlainTextEdit>

#include "window/search/result_feed.h"

namespace velmorin {
namespace {

class ResultFeedTest : public ::testing::Test {
 protected:
  QStringList Listed() const {
    return list_.document()->isEmpty() ? QStringList{} : list_.toPlainText().split(QChar('\n'));
  }

  QPlainTextEdit list_;
};

TEST_F(ResultFeedTest, LinesWaitForTheWindowsSideAndGoInTogether) {
  ResultFeed feed(list_);
  EXPECT_EQ(feed.Record({"A 1"}), SinkReply::GoOn);
  EXPECT_EQ(feed.Progress(), SinkReply::GoOn);
  feed.Record({"B 2"});
  EXPECT_TRUE(Listed().isEmpty()) << "the search's side touched the list";
  int edits = 0;
  QObject::connect(list_.document(), &QTextDocument::contentsChange, [&] { ++edits; });
  EXPECT_FALSE(feed.Take());
  EXPECT_EQ(Listed(), (QStringList{"A 1", "B 2"}));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(feed.Lines(), 2u);
  EXPECT_FALSE(feed.Take()) << "nothing new";
  EXPECT_EQ(feed.Lines(), 2u);
}

// One thread records as a search does while this one takes as the window's frames do, a few
// lines at a time: every line arrives once, in the order recorded.
TEST_F(ResultFeedTest, HandOverAcrossThreadsKeepsFileOrder) {
  constexpr int Count = 20'000;
  ResultFeed feed(list_);
  std::atomic<bool> done{false};
  std::jthread search([&] {
    for (int i = 0; i < Count; ++i) {
      ASSERT_EQ(feed.Record({"L " + std::to_string(i)}), SinkReply::GoOn);
      if (i % 97 == 0) std::this_thread::yield();
    }
    done = true;
  });
  std::size_t takes = 0;
  while (!done) {
    feed.Take(300);
    ++takes;
  }
  search.join();
  feed.Finish();
  const QStringList listed = Listed();
  ASSERT_EQ(listed.size(), Count);
  for (int i = 0; i < Count; ++i) ASSERT_EQ(listed[i], QStringLiteral("L %1").arg(i)) << "line " << i;
  EXPECT_EQ(feed.Lines(), static_cast<std::size_t>(Count));
  EXPECT_GT(takes, 1u);
}

TEST_F(ResultFeedTest, TakeMovesWholeBatchesUpToTheLinesAskedFor) {
  ResultFeed feed(list_);
  for (int i = 0; i < 1000; ++i) feed.Record({"L"});
  EXPECT_TRUE(feed.Take(1));  // one batch at least, however few lines are asked for
  const std::size_t first = feed.Lines();
  EXPECT_GE(first, 1u);
  EXPECT_LT(first, 1000u);
  while (feed.Take(1)) {
  }
  EXPECT_EQ(feed.Lines(), 1000u);
  EXPECT_EQ(Listed().size(), 1000);
}

// The window is woken once, when the first take's worth of lines is kept; lines past the bound
// are not kept, so they wake nothing.
TEST_F(ResultFeedTest, WakesTheWindowOnceWhenTheFirstTakesWorthIsKept) {
  ResultFeed feed(list_, {}, 100);
  int wakes = 0;
  feed.WakeWhenReady([&] { ++wakes; }, 3);
  feed.Record({"A 1"});
  feed.Record({"A 2"});
  EXPECT_EQ(wakes, 0);
  feed.Record({"A 3"});
  EXPECT_EQ(wakes, 1);
  feed.Record({"A 4"});
  feed.Take();
  for (int i = 5; i < 12; ++i) feed.Record({"A " + std::to_string(i)});
  EXPECT_EQ(wakes, 1) << "the frames take the rest";
  EXPECT_EQ(feed.Take(), false);
  EXPECT_EQ(feed.Lines(), 11u);

  ResultFeed cut(list_, {}, 5);
  cut.WakeWhenReady([&] { ++wakes; }, 2);
  for (int i = 0; i < 10; ++i) cut.Record({"B " + std::to_string(i)});
  EXPECT_EQ(wakes, 1) << "past the bound from its first line on";
  EXPECT_EQ(cut.Found(), 0u);
  cut.Take();
  EXPECT_EQ(cut.Found(), 10u);
}

TEST_F(ResultFeedTest, StoppedFeedKeepsNothingMoreAndEndsTheReads) {
  ResultFeed feed(list_);
  feed.Record({"A 1"});
  feed.Stop();
  EXPECT_TRUE(feed.Stopped());
  EXPECT_EQ(feed.Record({"B 2"}), SinkReply::Stop);
  EXPECT_EQ(feed.Progress(), SinkReply::Stop);
  feed.Finish();
  EXPECT_EQ(Listed(), QStringList{"A 1"});
  EXPECT_FALSE(feed.Cut());
}

TEST_F(ResultFeedTest, BoundEndsTheListBeforeTheLineThatWouldPassItAndCountingGoesOn) {
  ResultFeed feed(list_, {}, 10);
  EXPECT_EQ(feed.Record({"ABCD"}), SinkReply::GoOn);
  EXPECT_EQ(feed.Record({"EFGH"}), SinkReply::GoOn);
  EXPECT_EQ(feed.Record({"IJ"}), SinkReply::GoOn);  // exactly at the bound
  feed.Take();
  EXPECT_FALSE(feed.Cut());
  EXPECT_EQ(feed.Found(), 3u);
  // Past it: counted only, and the search counts the rest (an empty line would fit, but the
  // list shows a run of the first).
  EXPECT_EQ(feed.Record({"KLM"}), SinkReply::Count);
  feed.Counted(2);
  feed.Take();
  EXPECT_EQ(feed.Found(), 6u);
  feed.Finish();
  EXPECT_TRUE(feed.Cut());
  const QStringList listed = Listed();
  ASSERT_EQ(listed.size(), 4);
  EXPECT_EQ(listed.mid(0, 3), (QStringList{"ABCD", "EFGH", "IJ"}));
  EXPECT_EQ(listed[3], QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг."));
  EXPECT_EQ(feed.Lines(), 3u);
  EXPECT_EQ(feed.Found(), 6u);
}

// Similar entries too: the total is the real one, as the console tool counts it.
TEST_F(ResultFeedTest, SimilarEntriesPastTheBoundAreCountedOn) {
  ResultFeed feed(list_, {}, 4);
  feed.BeginSimilar();
  EXPECT_EQ(feed.Record({"ABCD"}), SinkReply::GoOn);
  EXPECT_EQ(feed.Record({"E"}), SinkReply::Count);
  feed.Counted(1);
  feed.Finish();
  EXPECT_TRUE(feed.Cut());
  EXPECT_TRUE(feed.Similar());
  EXPECT_EQ(feed.Lines(), 1u);
  EXPECT_EQ(feed.Found(), 3u);
  EXPECT_EQ(Listed(), (QStringList{"ABCD", QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг.")}));
}

TEST_F(ResultFeedTest, EntriesAreShownFromTheCodePage) {
  ResultFeed feed(list_);
  feed.Record({"\xCD\xCE\xD0\xC1\xCE\xC5\xC2 \xA1"});  // НОРБОЕВ Ў in Windows-1251
  feed.Finish();
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("НОРБОЕВ Ў")});
}

}  // namespace
}  // namespace velmorin

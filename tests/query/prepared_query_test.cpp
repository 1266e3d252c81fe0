// The query prepared once: the same words and readings as the query's own functions give, each
// pending word read once for the whole search, whatever thread asks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "directory/query/prepared_query.h"
#include "directory/query/query_words.h"
#include "directory/query/readings.h"
#include "directory/text/codec.h"

namespace velmorin {
namespace {

void ExpectSame(const WordReadings& got, const WordReadings& want, const std::string& query) {
  EXPECT_EQ(got.texts, want.texts) << query;
  EXPECT_EQ(got.digits, want.digits) << query;
  EXPECT_EQ(got.cut, want.cut) << query;
  EXPECT_EQ(got.pending, want.pending) << query;
  EXPECT_EQ(got.keys, want.keys) << query;
}

// Random queries of letters of both scripts, digits, marks and blanks: the one split gives what
// QueryWords and QueryReadings give apart, and each word read gives what reading all at once does.
TEST(PreparedQuery, RandomQueriesGiveTheWordsAndReadingsOfTheQuery) {
  // Latin, Cyrillic (А Ё Ў я), digits, a full stop, a comma, blanks, an apostrophe, a control byte.
  const std::vector<std::string> pieces = {"a", "K", "sh", "\xC0", "\xA8", "\xA1", "\xFF", "7", "12", "3456789",
                                           ".", ",", " ", "\t", "\xA0", "'", "\x01", "+998", "\xD1\xD3\xCC"};
  std::mt19937 random(20270105);
  for (int round = 0; round < 3000; ++round) {
    std::string query;
    for (int n = static_cast<int>(random() % 9); n > 0; --n) query += pieces[random() % pieces.size()];
    const PreparedQuery prepared(query);
    EXPECT_EQ(prepared.words(), QueryWords(query)) << query;
    EXPECT_EQ(prepared.empty(), QueryWords(query).empty()) << query;
    const Readings pending = QueryReadings(query, Deferred::Yes), read = QueryReadings(query);
    ASSERT_EQ(prepared.readings().size(), pending.size()) << query;
    ASSERT_EQ(read.size(), pending.size()) << query;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      ExpectSame(prepared.readings()[i], pending[i], query);
      ExpectSame(prepared.Read(i), read[i], query);
    }
    for (const unsigned char shift : {CodecShift, static_cast<unsigned char>(0x01)}) {
      EXPECT_EQ(prepared.Stored(shift), StoredWords(QueryWords(query), shift)) << query;
      EXPECT_EQ(HasOtherReadings(prepared, shift), HasOtherReadings(read, shift)) << query;
    }
  }
}

// A pending word is read once: every later ask, on any thread, gets that one reading; a copy
// of the query reads for itself.
TEST(PreparedQuery, APendingWordIsReadOnceForEveryThread) {
  const PreparedQuery prepared("ivanov petrov 1234567 sidorov");
  ASSERT_EQ(prepared.readings().size(), 4u);
  EXPECT_TRUE(prepared.readings()[0].pending);
  EXPECT_FALSE(prepared.readings()[2].pending);  // a number is never pending
  std::vector<std::vector<const WordReadings*>> seen(4);
  {
    std::vector<std::jthread> threads;
    for (auto& mine : seen) {
      threads.emplace_back([&prepared, &mine] {
        for (std::size_t i = 0; i < prepared.readings().size(); ++i) mine.push_back(&prepared.Read(i));
      });
    }
  }
  for (const auto& mine : seen) EXPECT_EQ(mine, seen.front());
  EXPECT_EQ(&prepared.Read(2), &prepared.readings()[2]);
  EXPECT_GT(prepared.Read(0).texts.size(), 1u);  // read in full: Latin letters read as Cyrillic
  const PreparedQuery copy(prepared);
  EXPECT_NE(&copy.Read(0), &prepared.Read(0));
  ExpectSame(copy.Read(0), prepared.Read(0), "ivanov");
}

}  // namespace
}  // namespace velmorin

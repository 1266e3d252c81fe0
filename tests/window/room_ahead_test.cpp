// The window's searches in ranges, with little room for the lines found ahead of the list: each
// still lists every entry, in file order, as the oracle finds them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

TEST_F(WindowTest, LittleRoomAheadListsEveryEntryInFileOrder) {
  const char* const words[] = {"НОРБОЕВ", "АЗИЗ", "ХАСАН", "ТИНЧЛИК", "ДИЛНОЗА"};
  std::mt19937 random(19);
  for (int round = 0; round < 4; ++round) {
    std::vector<std::string> entries;
    const int count = 2000 + static_cast<int>(random() % 2000);
    for (int i = 0; i < count; ++i) {
      std::string entry = std::to_string(100 + random() % 900) + "-56-78";
      for (unsigned w = random() % 4; w > 0; --w) entry += std::string(" ") + words[random() % 5];
      entries.push_back(Cp((entry + " " + std::to_string(i)).c_str()));
    }
    const std::string bytes = StoredFile(entries);
    Store(bytes);
    // None, one chunk at a time, and a few: the room a thread ahead of the list may fill.
    for (const std::size_t ahead : {std::size_t{1}, std::size_t{4096}, std::size_t{64} << 10}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", room " + std::to_string(ahead));
      Open({.readSize = 1024,
            .maxRecordSize = 4096,
            .threads = 3,
            .rangeSize = 2048,
            .parallelFrom = 0,
            .aheadBytes = ahead});
      for (const char* query : {"норбоев", "азиз хасан", "56"}) {
        Type(QString::fromUtf8(query));
        PressEnter();
        ASSERT_EQ(Shown(), Expected(QString::fromUtf8(query), bytes)) << query;
      }
    }
  }
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

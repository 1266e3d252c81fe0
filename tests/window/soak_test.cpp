// Many searches in one window, every kind in turn: memory and open files stay flat.
#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <thread>

#include <QDeadlineTimer>
#include <QTest>

#include "tests/window/fixture.h"
#include "window/toolkit/application.h"

namespace velmorin::testing {
namespace {

// Freed memory goes back to the system first: what stays resident is then what is held, not
// where the allocator's free pieces happened to lie when counted.
long ResidentKiB() {
  ::malloc_trim(0);
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct Descriptors {
  std::vector<std::string> files;  // what each refers to, sorted; the listing's own included
  int wakeups = 0;                 // event descriptors of threads
};

// The toolkit paints large areas on a pool of threads that come and go, each with an event
// descriptor of its own: those are counted apart from the files.
Descriptors OpenDescriptors() {
  Descriptors open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;  // the listing's own descriptor is closed by now
    const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
    if (target == "anon_inode:[eventfd]") {
      ++open.wakeups;
    } else if (target.find("/fd") == std::string::npos) {
      open.files.push_back(entry.path().filename().string() + " " + target);
    }
  }
  std::sort(open.files.begin(), open.files.end());
  return open;
}

// Each search and each file check runs on a thread of its own, and the allocator gives a
// thread a new arena when the others are busy: on a loaded machine the arenas, not a leak,
// would grow the process. Two arenas keep what is measured the program's own.
void FewArenas() { ::mallopt(M_ARENA_MAX, 2); }

TEST_F(WindowTest, TenThousandSearchesOfEveryKindKeepMemoryAndDescriptorsFlat) {
  FewArenas();
  std::vector<std::string> entries;
  for (int i = 0; i < 40; ++i) entries.push_back(Cp(("ALL " + std::to_string(i) + " НОРБОЕВ АЗИЗ").c_str()));
  const std::string good = StoredFile(entries);
  const std::string goodFile = dir_ / "good.tel";
  const std::string badFile = dir_ / "bad.tel";
  WriteFile(goodFile, good);
  WriteFile(badFile, good + std::string(1000, 'x') + good);  // a record past the bound below
  // A small list bound, so that a search up to it takes few entries.
  TVelmorinTel& window = Open({.blockSize = 256, .readSize = 256, .maxRecordSize = 512}, 300);
  int failures = 0;
  TApplication::Instance()->SetErrorDisplay([&](const ErrorReport&) { ++failures; });

  const auto search = [&](int i) {
    std::filesystem::remove(file_);
    // clang-format off
    switch (i % 5) {
      case 0: std::filesystem::create_hard_link(goodFile, file_); window.eSearch.setText(QStringLiteral("норбоев 7")); break;
      case 1: std::filesystem::create_hard_link(goodFile, file_); window.eSearch.setText(QStringLiteral("all")); break;
      case 2: std::filesystem::create_hard_link(goodFile, file_); window.eSearch.setText(QStringLiteral("norboev 7")); break;
      case 3: window.eSearch.setText(QStringLiteral("азиз")); break;  // no file
      case 4: std::filesystem::create_hard_link(badFile, file_); window.eSearch.setText(QStringLiteral("zzz")); break;
    }
    // clang-format on
    window.bSearch.click();
    // The search runs on its own thread; what the event loop does until it ends, and between
    // two clicks.
    WaitForSearch();
  };
  // Each kind does what it should.
  const QString said[] = {QStringLiteral("Топилди: 4"),
                          QStringLiteral("40 та ёзувдан 16 таси кўрсатилди; сўровни аниклаштиринг."),
                          QStringLiteral("Ўхшаш ёзувлар: 4. «norboev 7» бўйича ёзув топилмади"),
                          QStringLiteral("Кидирув бажарилмади: File not found."),
                          QStringLiteral("Кидирув бажарилмади: Record at byte %1 is longer than 512 bytes: "
                                         "not a directory file.")
                              .arg(good.size())};
  for (int i = 0; i < 5; ++i) {
    search(i);
    EXPECT_EQ(window.lStatus.Text(), said[i]) << "kind " << i;
    EXPECT_EQ(failures, i < 3 ? 0 : i - 2) << "kind " << i;
  }
  constexpr int Searches = 10'000;
  constexpr int WarmUp = 1'000;
  for (int i = 5; i < WarmUp; ++i) search(i);
  // The file's check runs on a thread of its own too and holds the file open while it looks:
  // the descriptors are counted once it has ended.
  WaitForCheck();
  const long memoryBefore = ResidentKiB();
  const Descriptors descriptorsBefore = OpenDescriptors();
  for (int i = WarmUp; i < Searches; ++i) search(i);
  const long memoryAfter = ResidentKiB();
  RecordProperty("resident_kib_before", static_cast<int>(memoryBefore));
  RecordProperty("resident_kib_after", static_cast<int>(memoryAfter));

  EXPECT_EQ(failures, Searches / 5 * 2);
  WaitForCheck();
  const Descriptors descriptorsAfter = OpenDescriptors();
  EXPECT_EQ(descriptorsAfter.files, descriptorsBefore.files);
  EXPECT_LE(descriptorsAfter.wakeups,
            descriptorsBefore.wakeups + static_cast<int>(std::thread::hardware_concurrency()));
#ifndef __SANITIZE_ADDRESS__
  // (The address sanitizer holds freed memory back for reuse later; its leak check covers that build.)
  EXPECT_LT(memoryAfter - memoryBefore, 2048) << memoryBefore << " KiB, then " << memoryAfter << " KiB";
#endif
  EXPECT_TRUE(window.bSearch.isEnabled());
  // The last search was the overlong record's: the lines before it stay.
  EXPECT_EQ(Shown().size(), 0);
}

// The typing path: keys in quick succession, each pause starting a search that the next key
// stops, or lets end: threads, sources and file checks come and go, and nothing stays.
TEST_F(WindowTest, TenThousandSearchesTypedInQuickSuccessionKeepMemoryAndDescriptorsFlat) {
  FewArenas();
  std::vector<std::string> entries;
  for (int i = 0; i < 40; ++i) entries.push_back(Cp(("ALL " + std::to_string(i) + " НОРБОЕВ АЗИЗ").c_str()));
  const std::string bytes = StoredFile(entries);
  Store(bytes);
  TVelmorinTel& window = Open({.blockSize = 256, .readSize = 256}, 300);
  window.SetTypingPause(std::chrono::milliseconds(1));
  const QString queries[] = {QStringLiteral("норбоев 7"), QStringLiteral("all"), QStringLiteral("norboev 7"),
                             QStringLiteral("азиз 1"), QStringLiteral("zzz")};
  constexpr std::uint64_t Searches = 10'000;
  constexpr std::uint64_t WarmUp = 1'000;
  int typed = 0;
  const auto typeUntil = [&](std::uint64_t started) {
    while (window.SearchesStarted() < started) {
      // Typed a key at a time into a field emptied as setting its text empties it, with its
      // undo history: the field's history of 10,000 queries is not what is measured here.
      window.eSearch.setText(QString());
      for (const QChar ch : queries[typed % 5]) {
        QTest::sendKeyEvent(QTest::Click, &window.eSearch, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
      // Now within the pause, now past it, now long enough for the search to end. (A wait of
      // the test library's sleeps ten milliseconds at a time.)
      const QDeadlineTimer pause(typed % 4);
      do {
        QCoreApplication::processEvents();
      } while (!pause.hasExpired());
      ++typed;
    }
  };
  typeUntil(WarmUp);
  WaitForSearch();
  WaitForCheck();
  const long memoryBefore = ResidentKiB();
  const Descriptors descriptorsBefore = OpenDescriptors();
  typeUntil(Searches);
  WaitForSearch();
  WaitForCheck();
  const long memoryAfter = ResidentKiB();
  RecordProperty("typed_resident_kib_before", static_cast<int>(memoryBefore));
  RecordProperty("typed_resident_kib_after", static_cast<int>(memoryAfter));
  RecordProperty("typed_queries", typed);

  const Descriptors descriptorsAfter = OpenDescriptors();
  EXPECT_EQ(descriptorsAfter.files, descriptorsBefore.files);
  EXPECT_LE(descriptorsAfter.wakeups,
            descriptorsBefore.wakeups + static_cast<int>(std::thread::hardware_concurrency()));
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(memoryAfter - memoryBefore, 2048) << memoryBefore << " KiB, then " << memoryAfter << " KiB";
#endif
  // The window still answers what is typed, and no box came.
  Type(QStringLiteral("азиз 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Searching(); }, 5000));
  WaitForSearch();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("азиз 1"), bytes));
  EXPECT_TRUE(window.bSearch.isEnabled());
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

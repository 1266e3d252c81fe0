// F1's box: the program, the file searched (path, size, date, entries counted off the window's
// thread, once per file state) and what its check found, and the licence.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include <sys/time.h>

#include <QTest>

#include "tests/window/fixture.h"
#include "window/form/about_box.h"

namespace velmorin::testing {
namespace {

// 4 January 2027, noon UTC: the same day in every time zone a test runs in.
void WrittenOn4January2027(const std::string& path) {
  const timeval times[2] = {{1799064000, 0}, {1799064000, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

QString Fields(const AboutBox& box) {
  QStringList lines;
  for (const QLabel* label : {&box.Name, &box.Path, &box.Size, &box.Date, &box.Entries, &box.Verdict, &box.Licence}) {
    lines << label->text();
  }
  return lines.join(QChar('\n'));
}

TEST_F(WindowTest, AboutNamesTheProgramAndTheFileAndCountsItsEntriesOnce) {
  const std::string bytes = StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ", "145-12-09 КОДИРОВ ЖАХОНГИР", "236-11-45 НОРБОЕВА"});
  Store(bytes);
  WrittenOn4January2027(file_);
  TVelmorinTel& window = Open();
  QTest::keyClick(&window.eSearch, Qt::Key_F1);
  AboutBox* box = window.About();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Дастур хакида"));
  // Told when it arrives: the count is posted to the window's thread.
  EXPECT_TRUE(box->Counting());
  EXPECT_EQ(box->Entries.text(), QStringLiteral("Ёзувлар: саналмокда..."));
  ASSERT_TRUE(WaitUntil([&] { return !box->Counting(); }));
  const QString expected = QStringLiteral("Velmorin Tel " VELMORIN_VERSION
                                          "\nМаълумотнома файли: %1\nХажми: %2 байт\n"
                                          "Ёзилган сана: 04 январ, 2027\nЁзувлар: 3\n"
                                          "Текширув: маълумотнома файли, ёзувлари ўкилади\nЛицензия: MIT")
                               .arg(QString::fromStdString(file_))
                               .arg(bytes.size());
  EXPECT_EQ(Fields(*box), expected);
  box->close();
  ASSERT_TRUE(WaitUntil([&] { return window.About() == nullptr; })) << "the closed box is deleted";

  // Counted once: the same file unchanged is not counted again.
  box = window.ShowAbout();
  EXPECT_FALSE(box->Counting());
  EXPECT_EQ(box->Entries.text(), QStringLiteral("Ёзувлар: 3"));
  box->close();

  // A file changed meanwhile is counted anew, once the window has looked at it.
  Store(bytes + StoredUtf8({"111-22-33 ЯНГИ"}));
  Type(QStringLiteral("норбоев"));
  PressEnter();
  WaitForCheck();
  box = window.ShowAbout();
  EXPECT_TRUE(box->Counting());
  ASSERT_TRUE(WaitUntil([&] { return !box->Counting(); }));
  EXPECT_EQ(box->Entries.text(), QStringLiteral("Ёзувлар: 4"));
  // Closing the window with the box open, its count running or not, leaves nothing behind.
}

TEST_F(WindowTest, AboutTellsWhatTheCheckFoundOfAFileThatCannotBeSearched) {
  const struct {
    const char* name;
    std::string bytes;  // none: no file
    const char* size;   // empty: the line left out
    const char* entries;
    const char* verdict;
  } cases[] = {
      {"missing", "", "", "Ёзувлар: —", "Текширув: файл топилмади"},
      {"empty", std::string(), "Хажми: 0 байт", "Ёзувлар: 0", "Текширув: файл бўш"},
      // Uzbek groups the digits with no-break spaces.
      {"no separator", std::string(2 << 20, 'x'), "Хажми: 2\u00a0097\u00a0152 байт", "Ёзувлар: 0",
       "Текширув: маълумотнома файли эмас"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / (std::string(c.name) + ".tel");
    if (std::string(c.name) != "missing") WriteFile(path, c.bytes);
    OpenOn(path);
    AboutBox* box = window_->ShowAbout();
    ASSERT_TRUE(WaitUntil([&] { return !box->Counting(); }));
    EXPECT_EQ(box->Path.text(), QStringLiteral("Маълумотнома файли: ") + QString::fromStdString(path));
    EXPECT_EQ(box->Size.text(), QString::fromUtf8(c.size));
    EXPECT_EQ(box->Size.isHidden(), box->Size.text().isEmpty());
    EXPECT_EQ(box->Date.isHidden(), box->Date.text().isEmpty());
    EXPECT_EQ(box->Entries.text(), QString::fromUtf8(c.entries));
    EXPECT_EQ(box->Verdict.text(), QString::fromUtf8(c.verdict));
    window_.reset();
  }
}

TEST(AboutCount, EverySeparatorAcrossTheReadsBoundariesIsOneEntry) {
  TempDir dir;
  // Entries whose separators fall just before, on and after each MiB the count reads, and bytes
  // after the last separator, which are no entry.
  std::vector<std::string> entries;
  std::size_t total = 0;
  for (std::size_t length : {std::size_t{1} << 20, std::size_t{0}, std::size_t{1}, (std::size_t{1} << 20) - 3,
                             std::size_t{2}, std::size_t{500}}) {
    entries.push_back(std::string(length, 'A'));
    total += length + 1;
  }
  const std::string path = dir / "velmorin.tel";
  WriteFile(path, StoredFile(entries) + "TAIL");
  ASSERT_GT(total, std::size_t{2} << 20);
  EXPECT_EQ(CountEntries(path, std::stop_token()), entries.size());
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_EQ(CountEntries(path, stopped.get_token()), std::nullopt);
  EXPECT_THROW(CountEntries(dir / "none.tel", std::stop_token()), DirectoryError);
}

}  // namespace
}  // namespace velmorin::testing

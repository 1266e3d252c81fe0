// A search from the window: what it lists, the button's state, clearing, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

const std::vector<const char*> Entries = {
    // clang-format off
    "234-56-78 НОРБОЕВ АЗИЗ АМИР ТЕМУР 12-4",
    "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3",
    "236-11-45 НОРБОЕВА ДИЛНОЗА ЧИЛОНЗОР 45-12",
    "277-45-12 ЎРИНОВ АЗИЗ БОБУР 7",
    "290-00-01 ГУЛОМОВ ХАСАН ЯККАСАРОЙ 9-9",
    // clang-format on
};

TEST_F(WindowTest, EnterListsTheMatchingEntriesInFileOrder) {
  const std::string bytes = StoredUtf8(Entries);
  Store(bytes);
  TVelmorinTel& window = Open();
  struct Case {
    const char* query;
    int count;
  };
  const Case cases[] = {
      // clang-format off
      {"норбоев", 2},
      {"азиз норбоев", 1},
      {"  45-12  ", 3},
      {"ўринов", 1},      // ў is in the code page
      {"ғуломов ҳасан", 1}, // Uzbek letters the code page lacks fold as typed in the entries
      {"қодиров", 1},
      {"нет", 0},
      {"азиз 日本", 0},     // a word the code page cannot hold matches nothing
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const QString query = QString::fromUtf8(c.query);
    Type(query);
    PressEnter();
    const QStringList expected = Expected(query, bytes);
    EXPECT_EQ(expected.size(), c.count);
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(window.windowTitle().endsWith(QString::number(c.count))) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.bSearch.isEnabled());
  }
  EXPECT_TRUE(errors_.empty());
}

// Text pasted from a spreadsheet or a mail: a tab, a line break or a no-break space between
// the words is a blank, as a typed one is.
TEST_F(WindowTest, PastedTabsLineBreaksAndNoBreakSpacesSeparateWords) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  const char* pasted[] = {"норбоев\tазиз", "норбоев\nазиз", "норбоев\r\nазиз", "норбоев\u00A0азиз",
                          "\tнорбоев \u00A0 азиз\n"};
  for (const char* text : pasted) {
    SCOPED_TRACE(text);
    window.eSearch.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    window.eSearch.paste();
    ASSERT_EQ(window.eSearch.text(), QString::fromUtf8(text));
    PressEnter();
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8(Entries[0])});
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, ClickEnterInTheFieldAndEnterOnTheButtonSearchAlike) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  Type(QStringLiteral("азиз"));
  QTest::mouseClick(&window.bSearch, Qt::LeftButton);
  WaitForSearch();
  const QStringList clicked = Shown();
  ASSERT_EQ(clicked.size(), 2);
  window.mText.clear();
  PressEnter();
  EXPECT_EQ(Shown(), clicked);
  window.mText.clear();
  window.bSearch.setFocus();
  QTest::keyClick(&window.bSearch, Qt::Key_Return);
  WaitForSearch();
  EXPECT_EQ(Shown(), clicked);
  EXPECT_EQ(window.focusWidget(), &window.bSearch) << "disabling the button lost its focus";
}

TEST_F(WindowTest, ButtonIsDisabledWhileLinesArrive) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  std::vector<bool> enabledOnChange;
  QObject::connect(&window.mText, &QPlainTextEdit::textChanged,
                   [&] { enabledOnChange.push_back(window.bSearch.isEnabled()); });
  Type(QStringLiteral("норбоев"));
  PressEnter();
  // Clearing before the search, then one change per line, all with the button disabled.
  ASSERT_GE(enabledOnChange.size(), 2u);
  for (std::size_t i = 1; i < enabledOnChange.size(); ++i) EXPECT_FALSE(enabledOnChange[i]) << i;
  EXPECT_TRUE(window.bSearch.isEnabled());
}

TEST_F(WindowTest, EmptyOrBlankQueryClearsTheListWithoutError) {
  Store(StoredUtf8(Entries));
  TVelmorinTel& window = Open();
  for (const char* query : {"", "   ", " \t "}) {
    SCOPED_TRACE(::testing::PrintToString(query));
    Type(QStringLiteral("азиз"));
    PressEnter();
    ASSERT_FALSE(Shown().isEmpty());
    std::filesystem::remove(file_);  // a blank query must not even open the file
    Type(QString::fromUtf8(query));
    PressEnter();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(window.bSearch.isEnabled());
    Store(StoredUtf8(Entries));
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, SecondSearchClearsTheFirstOnesLines) {
  Store(StoredUtf8(Entries));
  Open();
  Type(QStringLiteral("норбоев"));
  PressEnter();
  ASSERT_EQ(Shown().size(), 2);
  Type(QStringLiteral("гуломов"));
  PressEnter();
  EXPECT_EQ(Shown(), QStringList{QString::fromUtf8(Entries[4])});
}

// Searches in the working directory, as the program does, and comes back when done.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

TEST_F(WindowTest, MissingFileShowsTheErrorBoxAndTheNextSearchWorks) {
  const InFolder here(dir_.path());
  TVelmorinTel& window = OpenOn(std::string(DirectoryFileName));
  QCoreApplication::processEvents();
  EXPECT_TRUE(errors_.empty()) << "start-up opened the file";
  Type(QStringLiteral("азиз"));
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].report.text, QStringLiteral("File not found."));
  EXPECT_EQ(errors_[0].report.title, QStringLiteral("Test Title"));
  const QString where = QString::fromStdString((std::filesystem::canonical(dir_.path()) / "velmorin.tel").string());
  // A long path breaks after a slash.
  EXPECT_TRUE(QString(errors_[0].report.detail)
                  .replace(QStringLiteral("/\n    "), QStringLiteral("/"))
                  .startsWith(QStringLiteral("Файл кидирилган жой:\n") + where + QChar('\n')))
      << errors_[0].report.detail.toStdString();
  EXPECT_TRUE(errors_[0].buttonEnabled);
  EXPECT_TRUE(window.bSearch.isEnabled());

  Store(StoredUtf8(Entries));
  PressEnter();
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(Shown().size(), 2);
}

TEST_F(WindowTest, FailureMidSearchKeepsTheLinesFoundSoFar) {
  // Good entries, then a run without separator longer than a record may be.
  const SearchOptions options{.blockSize = 64, .readSize = 64, .maxRecordSize = 256};
  Store(StoredUtf8(Entries) + std::string(1000, 'x') + StoredUtf8(Entries));
  TVelmorinTel& window = Open(options);
  Type(QStringLiteral("азиз"));
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  const QStringList before = {QString::fromUtf8(Entries[0]), QString::fromUtf8(Entries[3])};
  EXPECT_EQ(errors_[0].lines, before);
  // The box names where the overlong record starts, as the console tool does.
  const std::size_t at = StoredUtf8(Entries).size();
  EXPECT_EQ(errors_[0].report.text,
            QStringLiteral("Record at byte %1 is longer than 256 bytes: not a directory file.").arg(at));
  EXPECT_TRUE(errors_[0].buttonEnabled);
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(window.bSearch.isEnabled());
}

// Opening a pipe with no writer would wait for good, and a device may never end: the window
// refuses all that is not a regular file, at once, and says what it is.
TEST_F(WindowTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const std::string fifo = dir_ / "fifo.tel";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = dir_ / "socket.tel";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {fifo, "Is a pipe, not a file."},
      {"/dev/zero", "Is a device, not a file."},
      {dir_.path(), "Is a directory, not a file."},
      {socketPath, "Is a socket, not a file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    errors_.clear();
    TVelmorinTel& window = OpenOn(c.file);
    Type(QStringLiteral("азиз"));
    PressEnter();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].report.text, QString::fromUtf8(c.message));
    EXPECT_TRUE(errors_[0].report.detail.startsWith(QStringLiteral("Файл кидирилган жой:\n")));
    EXPECT_TRUE(errors_[0].buttonEnabled);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(window.bSearch.isEnabled());
  }
  ::close(listening);
}

}  // namespace
}  // namespace velmorin::testing

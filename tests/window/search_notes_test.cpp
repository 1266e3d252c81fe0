// What the window says besides the count: the notes the search told of the file, the lines a
// stopped search found still reaching the list, and a count past the bound that a new search
// cut short never said.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <QDeadlineTimer>
#include <QTest>

#include "tests/window/fixture.h"
#include "tests/window/slow_source.h"

namespace velmorin::testing {
namespace {

// The thread waits at the gate; the window's thread is left alone meanwhile, so that nothing
// found moves into the list.
void AwaitOffTheLoop(const Gate& gate) {
  QDeadlineTimer deadline(std::chrono::minutes(1));
  while (!gate.Reached() && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(gate.Reached());
}

// A source that reads only in sequence and cannot start over, as a pipe: no second pass.
class OnceSource final : public ByteSource {
 public:
  explicit OnceSource(std::unique_ptr<ByteSource> inner) : inner_(std::move(inner)) {}
  std::size_t Read(char* dest, std::size_t size) override { return inner_->Read(dest, size); }
  bool AtEnd() const override { return inner_->AtEnd(); }

 private:
  const std::unique_ptr<ByteSource> inner_;
};

// count entries, each holding НОРБОЕВ and its number.
std::string Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(Cp(("2" + std::to_string(10 + i % 90) + "-56-78 НОРБОЕВ АЗИЗ " + std::to_string(i)).c_str()));
  }
  return StoredFile(entries);
}

TEST_F(WindowTest, StatusAndCaptionTellWhatTheSearchToldOfTheFile) {
  detectShift_ = true;
  // Too little to tell its shift from, though the default reads it as entries.
  const std::string bytes = StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"});
  SourceLog log;
  const SourceOpener plain = [&](const std::string&) { return std::make_unique<SlowSource>(bytes, 64, nullptr, &log); };
  const SourceOpener once = [&](const std::string&) {
    return std::make_unique<OnceSource>(std::make_unique<SlowSource>(bytes, 64, nullptr, &log));
  };
  struct Case {
    const char* what;
    bool stored;  // the file the window checks holds the bytes searched; else it is missing
    SearchOptions options;
    SourceOpener open;
    const char* query;
    const char* status;
    const char* caption;
  };
  const Case cases[] = {
      {"shift untold, the file unchecked",
       false,
       {},
       plain,
       "норбоев",
       "Топилди: 1 (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — топилди: 1 (ёзилиши аникланмади)"},
      // The check found that the default reads it as entries, as the packer's --check does; the
      // search still could not tell, and says so, as the console tool does.
      {"shift untold, the file checked well",
       true,
       {},
       plain,
       "норбоев",
       "Топилди: 1 (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — топилди: 1 (ёзилиши аникланмади)"},
      {"shift untold, similar entries",
       true,
       {},
       plain,
       "norboev",
       "Ўхшаш ёзувлар: 1. «norboev» бўйича ёзув топилмади (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — ўхшаш: 1 (ёзилиши аникланмади)"},
      {"shift untold, nothing found",
       true,
       {},
       plain,
       "йул",
       "Хеч нарса топилмади (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди; ўхшаш ёзувлар хам топилмади)",
       "Velmorin Tel — топилди: 0 (ёзилиши аникланмади)"},
      {"similar entries not sought",
       false,
       {.shift = CodecShift},
       once,
       "norboev",
       "Хеч нарса топилмади (ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди)",
       "Velmorin Tel — топилди: 0 (ўхшашлар изланмади)"},
      {"the same, found as typed",
       false,
       {.shift = CodecShift},
       once,
       "норбоев",
       "Топилди: 1",
       "Velmorin Tel — топилди: 1"},
      {"no similar entry either",
       true,
       {.shift = CodecShift},
       plain,
       "йул",
       "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)",
       "Velmorin Tel — топилди: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) {
      Store(bytes);
    } else {
      std::filesystem::remove(file_);
    }
    TVelmorinTel& window = OpenOn(file_, c.options, ShownCharsBound, c.open);
    Type(QString::fromUtf8(c.query));
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QString::fromUtf8(c.status));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
  }
  EXPECT_TRUE(errors_.empty());
}

// The window tells of the file's shift what the console tool tells on stderr: before any
// search, and after each, whatever it found. One entry is too little to tell the shift from,
// whether it was written with the default shift or with another (then read with the default,
// nothing it holds is found).
TEST_F(WindowTest, TheShiftNoteIsWhatTheSearchSaysOnEveryPath) {
  detectShift_ = true;
  const std::string plain = StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"});
  const std::string shifted = StoredWith({Cp("234-56-78 НОРБОЕВ АЗИЗ")}, 3);
  const struct {
    const char* what;
    const std::string& bytes;
    const char* query;
    const char* status;  // %1: the note
  } cases[] = {
      {"the default shift, found as typed", plain, "норбоев", "Топилди: 1 (%1)"},
      {"the default shift, similar entries", plain, "norboev", "Ўхшаш ёзувлар: 1. «norboev» бўйича ёзув топилмади (%1)"},
      {"shift 3, nothing found", shifted, "норбоев", "Хеч нарса топилмади (%1; ўхшаш ёзувлар хам топилмади)"},
      {"shift 3, nothing similar", shifted, "norboev", "Хеч нарса топилмади (%1; ўхшаш ёзувлар хам топилмади)"},
  };
  int noted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window_.reset();
    Store(c.bytes);
    const QString note = SearchsShiftNote(file_);
    TVelmorinTel& window = Open();
    Type(QString::fromUtf8(c.query));
    if (note.isEmpty()) {
      // The search tells this file's shift: nothing to say of it anywhere.
      EXPECT_FALSE(window.lStatus.Text().contains(QStringLiteral("аникланмади")));
      PressEnter();
      EXPECT_FALSE(window.lStatus.Text().contains(QStringLiteral("аникланмади")));
      EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("аникланмади")));
      continue;
    }
    ++noted;
    // Before the path, which a long one would push out of sight.
    EXPECT_TRUE(window.lStatus.Text().contains(QStringLiteral("; ") + note + QStringLiteral("): ")))
        << window.lStatus.Text().toStdString();
    PressEnter();
    EXPECT_EQ(window.lStatus.Text(), QString::fromUtf8(c.status).arg(note));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" (ёзилиши аникланмади)")))
        << window.windowTitle().toStdString();
  }
  EXPECT_GT(noted, 0) << "no case here whose shift a search cannot tell";
  EXPECT_TRUE(errors_.empty());
}

// Escape with more lines found than one frame moves: the count is said at once, and every one
// of those lines follows into the list, unless another search (a blank one too) takes its place.
TEST_F(WindowTest, AStoppedSearchsLinesFollowItsCountIntoTheList) {
  const std::string bytes = Entries(6000);
  const QStringList all = Expected(QStringLiteral("норбоев"), bytes);
  for (const bool blankAfter : {false, true}) {
    SCOPED_TRACE(blankAfter ? "a blank search after Escape" : "Escape alone");
    Gate gate;
    constexpr std::size_t Piece = 4096;
    TVelmorinTel& window = OpenOn(file_, {.blockSize = Piece, .readSize = Piece}, ShownCharsBound,
                                  SlowOpener(bytes, Piece, [&](int, int read) {
                                    if (read == 30) gate.Hold();
                                  }));
    Type(QStringLiteral("норбоев"));
    QTest::keyClick(&window.eSearch, Qt::Key_Return);
    AwaitOffTheLoop(gate);
    QTest::keyClick(&window.eSearch, Qt::Key_Escape);
    const QString status = window.lStatus.Text();
    const QString prefix = QStringLiteral("Кидирув тўхтатилди, топилди: ");
    ASSERT_TRUE(status.startsWith(prefix)) << status.toStdString();
    const qsizetype found = status.mid(prefix.size()).toLongLong();
    EXPECT_GT(found, 2048) << "fewer lines than the test needs to be kept at Escape";
    EXPECT_LT(Shown().size(), found) << "every line moved at once, the window's thread held meanwhile";
    if (blankAfter) {
      Type(QString());
      QTest::keyClick(&window.eSearch, Qt::Key_Return);
      EXPECT_TRUE(Shown().isEmpty());
    }
    gate.Open();
    WaitForSearch();
    EXPECT_EQ(Shown(), blankAfter ? QStringList() : all.mid(0, found));
    EXPECT_EQ(window.lStatus.Text(), blankAfter ? QString() : status);
  }
  EXPECT_TRUE(errors_.empty());
}

// Past the bound the search counts on; a new search started before it is done clears the
// status at once, so the old count, a "more than" at best, is never said.
TEST_F(WindowTest, ANewSearchCutsTheCountPastTheBoundWithoutSayingIt) {
  const std::string bytes = Entries(400);
  Gate gate;
  constexpr std::size_t Piece = 256;
  TVelmorinTel& window =
      OpenOn(file_, {.blockSize = Piece, .readSize = Piece}, 1000, SlowOpener(bytes, Piece, [&](int open, int read) {
               if (open == 0 && read == 20) gate.Hold();  // well past 1000 characters
             }));
  Type(QStringLiteral("норбоев"));
  QTest::keyClick(&window.eSearch, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return gate.Reached(); }));
  Type(QStringLiteral("норбоев 17"));
  QTest::keyClick(&window.eSearch, Qt::Key_Return);
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирилмокда..."));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel"));
  gate.Open();
  WaitForSearch();
  const QStringList expected = Expected(QStringLiteral("норбоев 17"), bytes);
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: %1").arg(expected.size()));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace velmorin::testing

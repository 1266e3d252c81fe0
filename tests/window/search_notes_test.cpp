// What the window says besides the count: the notes the search told of the file (its shift, a
// file cut under it), the lines a stopped search found still reaching the list and how many of
// them it shows, and a count past the bound that a new search cut short never said.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "tests/window/fixture.h"
#include "tests/window/slow_source.h"
#include "window/status/outcome.h"
#include "window/status/search_notes.h"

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
    bool stored;      // the file the window checks holds the bytes searched; else it is missing
    bool shiftGiven;  // the options give the default shift; else the file's is told
    SourceOpener open;
    const char* query;
    const char* status;
    const char* caption;
  };
  const Case cases[] = {
      {"shift untold, the file unchecked", false, false, plain, "норбоев",
       "Топилди: 1 (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — топилди: 1 (шубхали)"},
      // The check found that the default reads it as entries, as the packer's --check does; the
      // search still could not tell, and says so, as the console tool does.
      {"shift untold, the file checked well", true, false, plain, "норбоев",
       "Топилди: 1 (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — топилди: 1 (шубхали)"},
      {"shift untold, similar entries", true, false, plain, "norboev",
       "Ўхшаш ёзувлар: 1. «norboev» бўйича ёзув топилмади (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди)",
       "Velmorin Tel — ўхшаш: 1 (шубхали)"},
      {"shift untold, nothing found", true, false, plain, "йул",
       "Хеч нарса топилмади (файл кандай ёзилгани аникланмади, 0x05 билан ўкилди; ўхшаш ёзувлар хам топилмади)",
       "Velmorin Tel — топилди: 0 (шубхали)"},
      {"similar entries not sought", false, true, once, "norboev",
       "Хеч нарса топилмади (ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди)",
       "Velmorin Tel — топилди: 0 (ўхшашсиз)"},
      {"the same, found as typed", false, true, once, "норбоев", "Топилди: 1", "Velmorin Tel — топилди: 1"},
      {"no similar entry either", true, true, plain, "йул", "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)",
       "Velmorin Tel — топилди: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) {
      Store(bytes);
    } else {
      std::filesystem::remove(file_);
    }
    const SearchOptions options = c.shiftGiven ? SearchOptions{.shift = CodecShift} : SearchOptions{};
    TVelmorinTel& window = OpenOn(file_, options, ShownCharsBound, c.open);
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
      {"the default shift, similar entries", plain, "norboev",
       "Ўхшаш ёзувлар: 1. «norboev» бўйича ёзув топилмади (%1)"},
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
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" (шубхали)")))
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

// Escape past the bound: the status and the caption say how many of the entries found the list
// shows, and the list, once those are in, ends with the bound's line, as after a search that ran
// to its end.
TEST_F(WindowTest, EscapePastTheBoundSaysHowManyTheListShows) {
  const std::string bytes = Entries(400);
  constexpr std::size_t Bound = 1000;
  const QStringList all = Expected(QStringLiteral("норбоев"), bytes);
  // The entries that fit in the bound: a run of the first.
  qsizetype fit = 0;
  for (std::size_t chars = 0; fit < all.size() && chars + all[fit].size() <= Bound; ++fit) chars += all[fit].size();
  Gate gate;
  // A failed assertion below must not leave the search held: the window's end joins it.
  struct OpenedAtTheEnd {
    Gate& gate;
    ~OpenedAtTheEnd() { gate.Open(); }
  } opened{gate};
  constexpr std::size_t Piece = 256;
  TVelmorinTel& window =
      OpenOn(file_, {.blockSize = Piece, .readSize = Piece}, Bound, SlowOpener(bytes, Piece, [&](int, int read) {
               if (read == 20) gate.Hold();  // well past the bound, far from the end
             }));
  Type(QStringLiteral("норбоев"));
  QTest::keyClick(&window.eSearch, Qt::Key_Return);
  AwaitOffTheLoop(gate);
  QTest::keyClick(&window.eSearch, Qt::Key_Escape);
  const QString status = window.lStatus.Text();
  const QRegularExpression said(QStringLiteral("^Кидирув тўхтатилди: (\\d+) та ёзувдан (\\d+) таси кўрсатилди$"));
  const QRegularExpressionMatch match = said.match(status);
  ASSERT_TRUE(match.hasMatch()) << status.toStdString();
  const qsizetype found = match.captured(1).toLongLong();
  EXPECT_EQ(match.captured(2).toLongLong(), fit);
  EXPECT_GT(found, fit);
  EXPECT_LT(found, all.size()) << "stopped before its end";
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — тўхтатилди: %1 / %2").arg(fit).arg(found));
  gate.Open();
  WaitForSearch();
  EXPECT_EQ(Shown(), all.mid(0, fit) << QStringLiteral("Яна ёзувлар бор: сўровни аниклаштиринг."));
  EXPECT_EQ(window.lStatus.Text(), status);
  EXPECT_TRUE(errors_.empty());
}

// A source that ends before the size it gave at its open, as a file cut under the search.
class CutSource final : public ByteSource, public PositionalSource {
 public:
  CutSource(std::string bytes, std::size_t cutAt) : bytes_(std::move(bytes)), cutAt_(cutAt) {}
  std::size_t Read(char* dest, std::size_t size) override {
    const std::size_t n = std::min(size, cutAt_ - pos_);
    std::memcpy(dest, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  bool AtEnd() const override { return pos_ == cutAt_; }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  PositionalSource* Positional() override { return this; }
  std::size_t ReadAt(char* dest, std::size_t size, std::uint64_t offset) override {
    if (offset >= cutAt_) return 0;
    const std::size_t n = std::min<std::size_t>(size, cutAt_ - offset);
    std::memcpy(dest, bytes_.data() + offset, n);
    return n;
  }
  std::uint64_t SizeHint() const override { return bytes_.size(); }
  bool EndsAt(std::uint64_t offset) const override { return offset >= cutAt_; }

 private:
  const std::string bytes_;
  const std::size_t cutAt_;
  std::size_t pos_ = 0;
};

// A file cut under the search: the note follows the count, which is of what was read. Here the
// feed is driven as the search drives it; below, the window, with a source cut short.
TEST(SearchNotes, AFileCutUnderTheSearchIsNotedAfterTheCount) {
  {
    QPlainTextEdit list;
    ResultFeed feed(list);
    feed.Record({"212-56-78 NORBOEV"});
    feed.Record({"213-56-78 NORBOEV"});
    SearchSummary summary;
    summary.cut = SourceCut{2000, 1000};
    feed.Finished(summary);
    feed.Finish();
    EXPECT_EQ(WithNotes(StatusAfter(feed, QStringLiteral("norboev")), feed.Notes()),
              QStringLiteral("Топилди: 2 (файл кидирув пайтида кискарди)"));
    EXPECT_EQ(CaptionWithNotes(CaptionAfter(feed), feed.Notes()),
              QStringLiteral("Velmorin Tel — топилди: 2 (кесилди)"));
    // With the shift's note, in the order the search tells them.
    SearchNotes both = feed.Notes();
    both.shiftUntold = true;
    both.shiftUsed = CodecShift;
    EXPECT_EQ(CaptionWithNotes(CaptionAfter(feed), both),
              QStringLiteral("Velmorin Tel — топилди: 2 (шубхали; кесилди)"));
  }
}

// The search tells its sink of a source cut short, and the window says so.
TEST_F(WindowTest, AFileCutUnderTheSearchIsSaid) {
  const std::string bytes = Entries(400);
  const std::size_t cutAt = bytes.size() / 2;
  const QStringList read = Expected(QStringLiteral("норбоев"), bytes.substr(0, bytes.rfind('\0', cutAt - 1) + 1));
  bool told = false;
  {
    CutSource source(bytes, cutAt);
    struct Heard final : ResultSink {
      bool& told;
      explicit Heard(bool& t) : told(t) {}
      SinkReply Record(const FoundRecord&) override { return SinkReply::GoOn; }
      void Finished(const SearchSummary& summary) override { told = summary.cut.has_value(); }
    } heard(told);
    SearchSource(Cp("НОРБОЕВ"), source, "cut", heard, {.shift = CodecShift});
  }
  ASSERT_TRUE(told);
  TVelmorinTel& window =
      OpenOn(file_, {}, ShownCharsBound, [&](const std::string&) { return std::make_unique<CutSource>(bytes, cutAt); });
  Type(QStringLiteral("норбоев"));
  PressEnter();
  EXPECT_EQ(Shown(), read);
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Топилди: %1 (файл кидирув пайтида кискарди)").arg(read.size()));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Tel — топилди: %1 (кесилди)").arg(read.size()));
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

// The status line and the caption as the window's events decide them, without a window: each
// row plays one order of events (typing, a search's start, its progress, end, stop or failure,
// and the file's checks asked and answered around them) and names the exact texts left.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "directory/base/error.h"
#include "window/status/status_model.h"

namespace velmorin::testing {
namespace {

// Plays lists of small steps against a fresh StatusModel and compares the two strings it ends
// with. Each helper returns a Step, a closure that acts on the row's Play, so what one step leaves
// for a later one goes through that Play. AskCheck stores a tag there, and Told or Done hands it
// back with a verdict. Told, Done and Fail leave in box whether the model wants the error box,
// which BoxShows and NotDirectoryBox require before they go on.
const char* const Path = "/srv/tel/velmorin.tel";

// The model, and what the window keeps beside it for the rows: the tag of the check asked for
// last, whether a search runs, and whether the model asked for the error box.
struct Play {
  StatusModel model;
  // Done passes this tag even in rows that asked for no check; the verdict pointer is null there.
  CheckTag asked;
  // Set by Start for a query that is really searched, cleared by Typing, Done, Stop and Fail. Told
  // and Typing pass it to the model, so a wrong value here plays a different order of events.
  bool running = false;
  // Told, Done and Fail each overwrite it, so it holds the answer of the latest of them.
  bool box = false;
};
using Step = std::function<void(Play&)>;

FileVerdict Verdict(FileProblem problem) {
  FileVerdict verdict;
  verdict.path = Path;
  // Same as path, so a text that names the file comes out the same whichever of the two it is
  // built from.
  verdict.tried = Path;
  verdict.problem = problem;
  return verdict;
}

Step AskCheck(CheckFor reason) {
  // The tag is taken when the step runs, not when the row is built, so it carries the count of
  // searches asked at that point: 0 before the first Start, 1 after it.
  return [reason](Play& p) { p.asked = p.model.TagFor(reason); };
}
// The verdict of the check asked for last arrives.
Step Told(FileProblem problem, bool changed = false) {
  // running is read when the verdict arrives, not when the check was asked. The changed flag
  // decides the two focus rows: the same Missing verdict replaces "Топилди: 3" when it is true and
  // leaves it when false.
  return [problem, changed](Play& p) { p.box = p.model.Checked(Verdict(problem), changed, p.asked, false, p.running); };
}
Step Start(Asked asked, QueryIs query = QueryIs::Searched) {
  return [asked, query](Play& p) {
    p.model.Started(asked, query);
    // A Blank or OneWaits query counts as asked in the model, yet no search runs, so no Done has
    // to follow it.
    p.running = query == QueryIs::Searched;
  };
}
Step Typing() {
  return [](Play& p) {
    // The model must hear whether a search was running before the flag is cleared. The other way
    // round, typing during a search, which empties the status, would look like typing after one,
    // which keeps its count.
    p.model.Typed(p.running);
    p.running = false;
  };
}
// No share means a status without a percentage. A share is cut down to whole per cents, not
// rounded: 0.429 shows as 42 %, where rounding would give 43. Pass 2 changes the wording to the
// search for similar entries.
Step Progress(std::optional<double> share, int pass = 1, SearchNotes notes = {}) {
  return [=](Play& p) { p.model.Progress(share, pass, notes); };
}
SearchTally Found(std::size_t lines) {
  SearchTally tally;
  // Equal counts describe a result with nothing held back; rows about the bound set them apart by
  // hand.
  tally.lines = tally.found = tally.kept = lines;
  return tally;
}
// The search ends; checkOver: the last check's verdict is in (foreign, or a readable file).
Step Done(SearchTally tally, const char* typed = "норбоев", std::optional<FileProblem> checkOver = {}) {
  // The capture copies the pointer typed, not its characters, so callers must pass text that
  // outlives the row, as string literals do.
  return [=](Play& p) {
    p.running = false;
    const FileVerdict verdict = Verdict(checkOver.value_or(FileProblem::None));
    // A null verdict says the check has not answered yet. The pointer is to a local, good for this
    // call alone. The tag matters as well: a check asked before Start carries 0 while the search
    // is number 1, so its NotDirectory verdict leaves "Топилди: 3" standing.
    p.box = p.model.Done(tally, QString::fromUtf8(typed), checkOver ? &verdict : nullptr, p.asked);
  };
}
Step Stop(SearchTally tally) {
  return [tally](Play& p) {
    p.running = false;
    p.model.Stopped(tally);
  };
}
// Shared by Fail and BoxShows, so that the box closes with the same error the search failed with.
const std::exception_ptr Unreadable = std::make_exception_ptr(DirectoryError(Failure::Read, EIO, Path));
// The search fails; by the button, the error box is shown when the model asks for it.
Step Fail(Asked asked) {
  return [asked](Play& p) {
    p.running = false;
    // Asked by typing, the failure text is in the status at once. Asked by the button, the status
    // stays empty until BoxClosed.
    p.box = p.model.Failed(Unreadable, asked);
  };
}
// The error box the model asked for closes, what is in steps happening while it showed.
Step BoxShows(std::vector<Step> meanwhile = {}) {
  return [meanwhile](Play& p) {
    // A failed assertion leaves this step alone; the row's remaining steps still run.
    ASSERT_TRUE(p.box);
    // Taken before the steps in meanwhile, so that the model can tell that a newer search was
    // asked: with a Start among them the count goes from 1 to 2, and the status stays with that
    // search. Read after them, it would be 2 as well and hide it.
    const std::uint64_t failed = p.model.SearchesAsked();
    for (const Step& step : meanwhile) step(p);
    p.model.BoxClosed(Unreadable, failed);
  };
}
// The box for a file that is no directory file, as the window shows it.
Step NotDirectoryBox() {
  return [](Play& p) {
    ASSERT_TRUE(p.box);
    const auto error = std::make_exception_ptr(DirectoryError::NotDirectoryFile("its start holds no entries", Path));
    // Told or Done asked for this box, but the error itself reaches the model here, as a failure
    // asked by the button. It also takes the count of found entries out of the caption.
    p.box = p.model.Failed(error, Asked::ByButton);
    ASSERT_TRUE(p.box);
    // Nothing happens while this box shows, so the count can be read at its closing.
    p.model.BoxClosed(error, p.model.SearchesAsked());
  };
}
Step Demo(bool demo) {
  // Marks the file as the demo without announcing a new one; Opened goes through FileOpened, which
  // also drops an earlier search's count from the caption.
  return [demo](Play& p) { p.model.OnDemo(demo); };
}
Step Opened(bool demo) {
  return [demo](Play& p) { p.model.FileOpened(demo); };
}

TEST(StatusModel, EveryOrderOfEventsLeavesItsTexts) {
  const std::string missing = std::string("Маълумотнома файли топилмади: ") + Path;
  const std::string notDirectory = std::string("Бу файл маълумотнома файли эмас: ") + Path;
  const std::string failed = "Кидирув бажарилмади: Read error.";
  const std::string failedNotDirectory = "Кидирув бажарилмади: Not a directory file.";
  // The status prints the value in upper-case hex, 0x3F; at the end of a search the caption gets a
  // mark of doubt instead.
  const SearchNotes shift{.shiftUntold = true, .shiftUsed = 0x3f};
  SearchTally withShift = Found(3);
  withShift.notes = shift;
  SearchTally similar = Found(2);
  similar.similar = true;
  SearchTally cut = Found(100);
  // Three different counts, so a text built from the wrong one fails: the finished search shows
  // lines of found, 100 of 2500, the stopped one kept of found, 120 of 2500.
  cut.found = 2500;
  cut.kept = 120;
  cut.cut = true;
  SearchTally noSimilar = Found(0);
  noSimilar.notes.noSimilar = true;
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::string status;
    std::string caption;
  } rows[] = {
      {"nothing yet", {}, "", "Velmorin Tel"},
      {"start-up check", {AskCheck(CheckFor::StartUp), Told(FileProblem::Missing)}, missing, "Velmorin Tel"},
      {"start-up check, overtaken by a search",
       {AskCheck(CheckFor::StartUp), Start(Asked::ByPause), Told(FileProblem::Missing)},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"start-up check, told after the search's end",
       {AskCheck(CheckFor::StartUp), Start(Asked::ByPause), Done(Found(3)), Told(FileProblem::Missing)},
       "Топилди: 3",
       "Velmorin Tel — топилди: 3"},
      {"start-up check, then a search",
       {AskCheck(CheckFor::StartUp), Told(FileProblem::Missing), Start(Asked::ByButton)},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"the search's own check, while it runs",
       {Start(Asked::ByPause), AskCheck(CheckFor::Search), Told(FileProblem::NotDirectory)},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"blank query", {Start(Asked::ByButton, QueryIs::Blank)}, "", "Velmorin Tel"},
      {"one character typed",
       {Start(Asked::ByPause, QueryIs::OneWaits)},
       "Битта белгини кидириш учун Enter ни босинг",
       "Velmorin Tel"},
      {"blank after a search",
       {Start(Asked::ByPause), Done(Found(3)), Start(Asked::ByPause, QueryIs::Blank)},
       "",
       "Velmorin Tel"},
      {"typing while a search runs", {Start(Asked::ByPause), Progress(0.3), Typing()}, "", "Velmorin Tel"},
      {"typing after a search keeps its count",
       {Start(Asked::ByPause), Done(Found(3)), Typing()},
       "Топилди: 3",
       "Velmorin Tel — топилди: 3"},
      {"no share yet", {Start(Asked::ByPause), Progress(std::nullopt)}, "Кидирилмокда...", "Velmorin Tel"},
      {"share", {Start(Asked::ByPause), Progress(0.429)}, "Кидирилмокда... 42 %", "Velmorin Tel"},
      {"share of the second pass",
       {Start(Asked::ByPause), Progress(0.5, 2)},
       "Ўхшаш ёзувлар кидирилмокда... 50 %",
       "Velmorin Tel"},
      {"shift untold before any share",
       {Start(Asked::ByPause), Progress(std::nullopt, 1, shift)},
       "Кидирилмокда... (файл кандай ёзилгани аникланмади, 0x3F билан ўкилди)",
       "Velmorin Tel"},
      {"found", {Start(Asked::ByButton), Progress(0.9), Done(Found(3))}, "Топилди: 3", "Velmorin Tel — топилди: 3"},
      {"nothing found",
       {Start(Asked::ByButton), Done(noSimilar)},
       "Хеч нарса топилмади (ўхшаш ёзувлар хам топилмади)",
       "Velmorin Tel — топилди: 0"},
      {"found, shift untold",
       {Start(Asked::ByButton), Done(withShift)},
       "Топилди: 3 (файл кандай ёзилгани аникланмади, 0x3F билан ўкилди)",
       "Velmorin Tel — топилди: 3 (шубхали)"},
      {"similar",
       {Start(Asked::ByButton), Done(similar, "  нрбоев ")},
       "Ўхшаш ёзувлар: 2. «нрбоев» бўйича ёзув топилмади",
       "Velmorin Tel — ўхшаш: 2"},
      {"past the bound",
       {Start(Asked::ByButton), Done(cut)},
       "2500 та ёзувдан 100 таси кўрсатилди; сўровни аниклаштиринг.",
       "Velmorin Tel — кўрсатилди: 100 / 2500"},
      {"stopped",
       {Start(Asked::ByButton), Progress(0.2), Stop(Found(5))},
       "Кидирув тўхтатилди, топилди: 5",
       "Velmorin Tel — тўхтатилди: 5"},
      {"stopped past the bound",
       {Start(Asked::ByButton), Stop(cut)},
       "Кидирув тўхтатилди: 2500 та ёзувдан 120 таси кўрсатилди",
       "Velmorin Tel — тўхтатилди: 120 / 2500"},
      {"a new search after a stop",
       {Start(Asked::ByButton), Stop(Found(5)), Start(Asked::ByPause)},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"failed, typing asked", {Start(Asked::ByPause), Fail(Asked::ByPause)}, failed, "Velmorin Tel"},
      {"failed, the box showing", {Start(Asked::ByButton), Fail(Asked::ByButton)}, "", "Velmorin Tel"},
      {"failed, after the box", {Start(Asked::ByButton), Fail(Asked::ByButton), BoxShows()}, failed, "Velmorin Tel"},
      {"failed, a search typed while the box showed",
       {Start(Asked::ByButton), Fail(Asked::ByButton), BoxShows({Start(Asked::ByPause)})},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"foreign file, told after the end, typing asked",
       {Start(Asked::ByPause), AskCheck(CheckFor::Search), Done(Found(3)), Told(FileProblem::NotDirectory)},
       notDirectory,
       "Velmorin Tel — топилди: 3"},
      {"foreign file, told before the end, typing asked",
       {Start(Asked::ByPause), AskCheck(CheckFor::Search), Done(Found(3), "норбоев", FileProblem::NotDirectory)},
       notDirectory,
       "Velmorin Tel — топилди: 3"},
      {"foreign file, told after the end, Enter asked",
       {Start(Asked::ByButton), AskCheck(CheckFor::Search), Done(Found(3)), Told(FileProblem::NotDirectory),
        NotDirectoryBox()},
       failedNotDirectory,
       "Velmorin Tel"},
      {"foreign file, told before the end, Enter asked",
       {Start(Asked::ByButton), AskCheck(CheckFor::Search), Done(Found(3), "норбоев", FileProblem::NotDirectory),
        NotDirectoryBox()},
       failedNotDirectory,
       "Velmorin Tel"},
      {"a check of an earlier search, told after the end",
       {AskCheck(CheckFor::Search), Start(Asked::ByPause), Done(Found(3), "норбоев", FileProblem::NotDirectory)},
       "Топилди: 3",
       "Velmorin Tel — топилди: 3"},
      {"the search's check of a good file",
       {Start(Asked::ByPause), AskCheck(CheckFor::Search), Done(Found(3)), Told(FileProblem::None)},
       "Топилди: 3",
       "Velmorin Tel — топилди: 3"},
      {"back in the window, the file changed",
       {Start(Asked::ByPause), Done(Found(3)), AskCheck(CheckFor::Focus), Told(FileProblem::Missing, true)},
       missing,
       "Velmorin Tel — топилди: 3"},
      {"back in the window, the file as it was",
       {Start(Asked::ByPause), Done(Found(3)), AskCheck(CheckFor::Focus), Told(FileProblem::Missing)},
       "Топилди: 3",
       "Velmorin Tel — топилди: 3"},
      {"back in the window while a search runs",
       {Start(Asked::ByPause), AskCheck(CheckFor::Focus), Told(FileProblem::Missing, true)},
       "Кидирилмокда...",
       "Velmorin Tel"},
      {"a file opened, checked",
       {Start(Asked::ByPause), Done(Found(3)), Opened(false), AskCheck(CheckFor::Opened), Told(FileProblem::Empty)},
       std::string("Маълумотнома файли бўш: ") + Path,
       "Velmorin Tel"},
      {"the demo opened", {Opened(true)}, "", "Velmorin Tel — намуна"},
      {"the demo found",
       {Demo(true), Start(Asked::ByButton), Done(Found(3))},
       "Топилди: 3 (намуна, ёзувлар тўкима)",
       "Velmorin Tel — топилди: 3 (намуна)"},
      {"the demo stopped",
       {Demo(true), Start(Asked::ByButton), Stop(Found(5))},
       "Кидирув тўхтатилди, топилди: 5 (намуна, ёзувлар тўкима)",
       "Velmorin Tel — тўхтатилди: 5 (намуна)"},
      {"the demo searching", {Demo(true), Start(Asked::ByButton)}, "Кидирилмокда...", "Velmorin Tel — намуна"},
      {"the demo left", {Opened(true), Opened(false)}, "", "Velmorin Tel"},
  };
  for (const auto& row : rows) {
    // Names the row in each failure, those of assertions inside its steps included.
    SCOPED_TRACE(row.name);
    Play play;
    for (const Step& step : row.steps) step(play);
    // The texts are compared after the last step alone, so a row that is about a passing state has
    // to end in it.
    EXPECT_EQ(play.model.Status().toStdString(), row.status);
    EXPECT_EQ(play.model.Caption().toStdString(), row.caption);
  }
}

TEST(StatusModel, ChecksAreTaggedWithTheSearchesAskedAndWhy) {
  StatusModel model;
  EXPECT_EQ(model.TagFor(CheckFor::StartUp), (CheckTag{0, CheckFor::StartUp}));
  // A blank query starts no search but still counts, which is why the tag below holds 2. Its
  // reason is the one passed to TagFor, whatever the searches were asked by.
  model.Started(Asked::ByPause, QueryIs::Blank);
  model.Started(Asked::ByButton, QueryIs::Searched);
  EXPECT_EQ(model.TagFor(CheckFor::Focus), (CheckTag{2, CheckFor::Focus}));
}

}  // namespace
}  // namespace velmorin::testing

// Control characters in entries with the DejaVu fonts alone, which lack the control pictures:
// the list shows caret notation, and the query's words stay highlighted where they stand.
// Runs where fontconfig sees those fonts only (ctest's window.dejavu_marks), else is skipped.
#include <gtest/gtest.h>

#include <set>

#include <QFontDatabase>
#include <QProcess>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/window/fixture.h"
#include "window/search/result_feed.h"

namespace velmorin::testing {
namespace {

// The DejaVu families, and fontconfig's generic names, which stand for them.
bool DejaVuOnly() {
  const QStringList families = QFontDatabase::families();
  const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};
  return families.contains(QStringLiteral("DejaVu Sans")) &&
         std::all_of(families.begin(), families.end(),
                     [&](const QString& f) { return f.startsWith(QStringLiteral("DejaVu")) || generic.contains(f); });
}

// Fontconfig's own answer, from the font files: does some font hold the character?
std::optional<bool> FontconfigHas(char32_t ch) {
  QProcess list;
  list.start(QStringLiteral("fc-list"),
             {QStringLiteral(":charset=%1").arg(static_cast<uint>(ch), 0, 16), QStringLiteral("family")});
  if (!list.waitForFinished(10'000) || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0) {
    return std::nullopt;
  }
  return !list.readAllStandardOutput().trimmed().isEmpty();
}

std::set<int> Marked(const QTextBlock& block) {
  std::set<int> marked;
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    for (int i = range.start; i < range.start + range.length; ++i) marked.insert(i);
  }
  return marked;
}

TEST_F(WindowTest, ControlMarksWithTheDejaVuFontsOnly) {
  if (!DejaVuOnly()) GTEST_SKIP() << "needs fontconfig to see the DejaVu fonts only (ctest window.dejavu_marks)";
  const struct {
    char byte;
    char32_t picture;
    const char* caret;
  } controls[] = {
      {'\x01', U'\u2401', "^A"}, {'\x07', U'\u2407', "^G"}, {'\x08', U'\u2408', "^H"}, {'\n', U'\u240A', "^J"},
      {'\r', U'\u240D', "^M"},   {'\x1b', U'\u241B', "^["}, {'\x1f', U'\u241F', "^_"}, {'\x7f', U'\u2421', "^?"},
  };
  // The pictures only when the fonts hold every one of them; one font decides for all.
  bool pictures = true;
  for (const auto& c : controls) {
    const std::optional<bool> has = FontconfigHas(c.picture);
    if (!has) GTEST_SKIP() << "fc-list did not answer";
    pictures = pictures && *has;
  }
  std::vector<std::string> entries;
  for (const auto& c : controls) entries.push_back(Cp("234-56-78 ") + c.byte + Cp("НОРБОЕВ ") + c.byte + c.byte);
  Store(StoredFile(entries));
  TVelmorinTel& window = Open();
  EXPECT_EQ(MarksFor(window.mText.font()), pictures ? ControlMarks::Pictures : ControlMarks::Carets);
  Type(QStringLiteral("норбоев"));
  PressEnter();
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), static_cast<qsizetype>(std::size(controls)));
  window.mText.viewport()->repaint();
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    const auto& c = controls[i];
    SCOPED_TRACE(c.caret);
    const QString mark = pictures ? QString::fromUcs4(&c.picture, 1) : QString::fromLatin1(c.caret);
    EXPECT_EQ(shown[i], QStringLiteral("234-56-78 ") + mark + QStringLiteral("НОРБОЕВ ") + mark + mark);
    const QTextBlock block = window.mText.document()->findBlockByNumber(static_cast<int>(i));
    std::set<int> word;
    for (int at = 10 + static_cast<int>(mark.size()); word.size() < 7; ++at) word.insert(at);
    EXPECT_EQ(Marked(block), word) << "the highlight stays on the word";
  }
}

}  // namespace
}  // namespace velmorin::testing

// The queries Up and Down go through: what is kept, and where each key leads, step by step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "tests/window/print.h"
#include "window/form/query_history.h"

namespace velmorin::testing {
namespace {

// One step of the user's: a search pressed or by a typing pause, an edit of the field, or Up
// or Down; then what the field holds.
struct Step {
  // Press and Pause both end in Searched and differ only in its second argument, true for Press.
  // Up and Down call Older and Newer, and Edit calls Edited.
  enum Kind { Press, Pause, Edit, Up, Down } kind;
  const char* text;   // the query searched or the field's text after the edit; unused for keys
  // Checked after each step, so a key that should lead nowhere repeats the text of the step
  // before.
  const char* field;  // the field after the step
};

struct HistoryCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  std::vector<Step> steps;
  // Compared as a whole list, so order and repeats count: "45 17", "азиз", "45 17" is three
  // entries.
  QStringList kept;  // the queries at the end, oldest first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HistoryCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

class HistorySteps : public ::testing::TestWithParam<HistoryCase> {};

// One history and one field live through all steps of a case, so each step starts from what the
// earlier ones left. The checks in the loop are EXPECT, so a wrong step is reported and the later
// ones still run.
TEST_P(HistorySteps, FieldAfterEachStepAndTheQueriesKept) {
  QueryHistory history;
  QString field;
  int n = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    switch (step.kind) {
      case Step::Press:
      case Step::Pause:
        // The text goes in with its blanks: after "  45 17 " the field must still show them, while
        // the kept query is "45 17".
        field = QString::fromUtf8(step.text);
        history.Searched(field, step.kind == Step::Press);
        break;
      case Step::Edit:
        field = QString::fromUtf8(step.text);
        // Edited is not given the text. The history first sees it when Up passes the field to
        // Older, which is how "кар" can come back on the way down.
        history.Edited();
        break;
      case Step::Up:
        // An empty result leaves the field as it was, as with Up before anything was searched.
        if (const auto query = history.Older(field)) field = *query;
        break;
      case Step::Down:
        if (const auto query = history.Newer()) field = *query;
        break;
    }
    EXPECT_EQ(field, QString::fromUtf8(step.field));
  }
  EXPECT_EQ(QStringList(history.Queries().begin(), history.Queries().end()), GetParam().kept);
}

using S = Step;
// A query searched by a pause is a draft, replaced by the next one when either begins with the
// other: "но", "норбоев", "норбоев азиз" leave only the last, but "норбоев", "кодиров" leave both.
// Press makes a query permanent, so "кодиров" stays beside the later "кодиров ж".
INSTANTIATE_TEST_SUITE_P(
    Table, HistorySteps,
    ::testing::Values(
        HistoryCase{
            "NothingSearchedKeysLeaveTheField", {{S::Edit, "аб", "аб"}, {S::Up, "", "аб"}, {S::Down, "", "аб"}}, {}},
        HistoryCase{"UpToTheOldestAndDownToTheTextBeingTyped",
                    {{S::Press, "норбоев", "норбоев"},
                     {S::Press, "азиз", "азиз"},
                     {S::Edit, "кар", "кар"},
                     {S::Up, "", "азиз"},
                     {S::Up, "", "норбоев"},
                     {S::Up, "", "норбоев"},
                     {S::Down, "", "азиз"},
                     {S::Down, "", "кар"},
                     {S::Down, "", "кар"},
                     {S::Up, "", "азиз"}},
                    {"норбоев", "азиз"}},
        HistoryCase{"NoDuplicateInARowBlanksAtTheEndsAside",
                    {{S::Press, "45 17", "45 17"},
                     {S::Press, "45 17", "45 17"},
                     {S::Press, "  45 17 ", "  45 17 "},
                     {S::Pause, "45 17", "45 17"},
                     {S::Press, "азиз", "азиз"},
                     {S::Press, "45 17", "45 17"}},
                    {"45 17", "азиз", "45 17"}},
        HistoryCase{"BlankQueriesAreNotKept", {{S::Press, "   ", "   "}, {S::Up, "", "   "}}, {}},
        HistoryCase{"TypingOnWithPausesKeepsTheLastOnly",
                    {{S::Pause, "но", "но"},
                     {S::Pause, "норбоев", "норбоев"},
                     {S::Pause, "норбоев азиз", "норбоев азиз"},
                     {S::Edit, "", ""},
                     {S::Up, "", "норбоев азиз"},
                     {S::Up, "", "норбоев азиз"}},
                    {"норбоев азиз"}},
        HistoryCase{"TakingBackWithPausesReplacesTheDraft",
                    {{S::Pause, "норбоев азиз", "норбоев азиз"}, {S::Pause, "норбоев", "норбоев"}},
                    {"норбоев"}},
        HistoryCase{"AnotherQueryAfterADraftKeepsTheDraft",
                    {{S::Pause, "норбоев", "норбоев"}, {S::Pause, "кодиров", "кодиров"}},
                    {"норбоев", "кодиров"}},
        HistoryCase{
            "EnterOnADraftKeepsItForGood",
            {{S::Pause, "кодиров", "кодиров"}, {S::Press, "кодиров", "кодиров"}, {S::Pause, "кодиров ж", "кодиров ж"}},
            {"кодиров", "кодиров ж"}},
        HistoryCase{"EnterAfterADraftItTypesOnReplacesIt",
                    {{S::Pause, "нор", "нор"}, {S::Press, "норбоев", "норбоев"}},
                    {"норбоев"}},
        HistoryCase{"ARecalledQuerySearchedAgainBecomesTheNewest",
                    {{S::Press, "а1", "а1"},
                     {S::Press, "б2", "б2"},
                     {S::Up, "", "б2"},
                     {S::Up, "", "а1"},
                     {S::Press, "а1", "а1"},
                     {S::Up, "", "а1"},
                     {S::Up, "", "б2"},
                     {S::Up, "", "а1"}},
                    {"а1", "б2", "а1"}},
        HistoryCase{"AnEditOfARecalledQueryIsTheTextBeingTyped",
                    {{S::Press, "а1", "а1"},
                     {S::Press, "б2", "б2"},
                     {S::Edit, "в", "в"},
                     {S::Up, "", "б2"},
                     {S::Up, "", "а1"},
                     {S::Edit, "а12", "а12"},
                     {S::Up, "", "б2"},
                     {S::Down, "", "а12"}},
                    {"а1", "б2"}}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

// The loop includes Most itself, so one query too many is searched. With Most at 100 these are "0"
// to "100": "0" must drop out, leaving "1" oldest and "100" newest.
TEST(History, KeepsTheNewestHundredQueries) {
  QueryHistory history;
  for (int i = 0; i <= static_cast<int>(QueryHistory::Most); ++i) history.Searched(QString::number(i), true);
  // ASSERT, because front() and back() below must not run on an empty list.
  ASSERT_EQ(history.Queries().size(), QueryHistory::Most);
  EXPECT_EQ(history.Queries().front(), QStringLiteral("1"));
  EXPECT_EQ(history.Queries().back(), QString::number(QueryHistory::Most));
}

}  // namespace
}  // namespace velmorin::testing

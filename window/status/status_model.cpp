#include "window/status/status_model.h"

#include "window/status/demo_offer.h"
#include "window/status/error_box.h"
#include "window/status/verdict_status.h"
#include "window/texts/texts.h"

namespace velmorin {

QString FailureStatus(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return FailureNote(ReportFor(failure, QString()));
  } catch (...) {
  }
  return QString();
}

QString StatusModel::ProgramCaption() const {
  const QString program = QString::fromUtf8(texts::ProgramName);
  return onDemo_ ? CaptionOfDemo(program) : program;
}

void StatusModel::FileOpened(bool demo) {
  onDemo_ = demo;
  caption_ = ProgramCaption();
}

bool StatusModel::Checked(const FileVerdict& verdict, bool changed, CheckTag tag, bool newPlace, bool running) {
  // A search asked for since, or running, has its own say in the status line.
  if (tag.asked != asked_ || running) return false;
  const CheckFor reason = tag.reason;
  // Until the first search, whatever the check found; then, when the file changed while the
  // user was elsewhere; and after a search of a file that holds no entries, that it does not.
  // A new place whose file the last search read to its end, well, is news only to the check (a
  // file opened, its check overtaken by the one of the window's activation): that search's
  // count stands. A file changed in its place is said as before.
  const bool searchedWell = newPlace && lastDone_ && verdict.problem == FileProblem::None &&
                            verdict.path == lastSearched_;
  if (asked_ == 0 || reason == CheckFor::Opened || (reason == CheckFor::Focus && changed && !searchedWell) ||
      (reason == CheckFor::Search && lastDone_ && verdict.Foreign())) {
    if (reason == CheckFor::Search) return TellForeign(verdict);
    status_ = VerdictStatus(verdict, onDemo_);
    if (asked_ == 0 || reason == CheckFor::Opened) caption_ = ProgramCaption();
  }
  return false;
}

void StatusModel::Typed(bool abandoned) {
  if (abandoned) status_.clear();
}

void StatusModel::Started(Asked asked, QueryIs query) {
  ++asked_;
  lastAsked_ = asked;
  lastDone_ = false;
  caption_ = ProgramCaption();
  switch (query) {
    case QueryIs::Blank: status_.clear(); return;
    // A character waiting for Enter says so, lest the user wait for an answer.
    case QueryIs::OneWaits: status_ = Tr(texts::OneCharacterWaits); return;
    case QueryIs::Searched: status_ = Tr(texts::Searching); return;
  }
}

void StatusModel::Progress(std::optional<double> share, int pass, const SearchNotes& notes) {
  // A shift that could not be told is said as soon as it is known, before any share.
  if (!share && !notes.shiftUntold) return;
  // Each pass over the file has its own share; those after the first seek similar entries.
  const char* passText = pass > 1 ? texts::SearchingSimilarShare : texts::SearchingShare;
  const QString searching = share ? Tr(passText).arg(static_cast<int>(*share * 100)) : Tr(texts::Searching);
  status_ = WithNotes(searching, notes);
}

bool StatusModel::Done(const SearchTally& tally, const QString& typed, const FileVerdict* lastCheck, CheckTag lastTag) {
  // A search of the demo says so, lest its made-up entries pass for real ones.
  const QString status = WithNotes(StatusAfter(tally, typed), tally.notes);
  const QString caption = CaptionWithNotes(CaptionAfter(tally), tally.notes);
  status_ = onDemo_ ? StatusOfDemo(status) : status;
  caption_ = onDemo_ ? CaptionOfDemo(caption) : caption;
  lastDone_ = true;
  // What was listed is no entries: the status line says so in place of the count.
  if (lastCheck != nullptr && lastTag.asked == asked_ && lastCheck->Foreign()) return TellForeign(*lastCheck);
  return false;
}

void StatusModel::Stopped(const SearchTally& tally) {
  const QString status = WithNotes(StoppedStatus(tally), tally.notes);
  const QString caption = CaptionWithNotes(StoppedCaption(tally), tally.notes);
  status_ = onDemo_ ? StatusOfDemo(status) : status;
  caption_ = onDemo_ ? CaptionOfDemo(caption) : caption;
}

bool StatusModel::Failed(const std::exception_ptr& error, Asked asked) {
  // The status line keeps a short note of the failure until the next search: at once where
  // the typing goes on (Enter shows the whole report in the box), after the box otherwise.
  if (asked == Asked::ByPause) {
    status_ = FailureStatus(error);
    return false;
  }
  status_.clear();  // the error box tells what happened
  return true;
}

void StatusModel::BoxClosed(const std::exception_ptr& error, std::uint64_t askedAtFailure) {
  if (asked_ == askedAtFailure) status_ = FailureStatus(error);
}

bool StatusModel::TellForeign(const FileVerdict& verdict) {
  // Asked for with Enter, a file that is no directory file at all gets the box a file that
  // cannot be searched gets; the typing goes on with the status line's word for it.
  if (verdict.problem == FileProblem::NotDirectory && lastAsked_ == Asked::ByButton) {
    caption_ = QString::fromUtf8(texts::ProgramName);
    return true;
  }
  status_ = VerdictStatus(verdict);
  return false;
}

}  // namespace velmorin

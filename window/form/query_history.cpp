/*
 * Keeps the queries oldest first with an index, at_, that equals their number when none is shown.
 * Searched changes the list and puts the index back at that end; Older and Newer move it one step.
 */
#include "window/form/query_history.h"

namespace velmorin {

void QueryHistory::Searched(const QString& query, bool pressed) {
  const QString kept = query.trimmed();
  if (!kept.isEmpty()) {
    if (!queries_.empty() && queries_.back() == kept) {
      // Repeating a draft with Enter makes it kept; a later pause on the same text cannot undo
      // that.
      newestDraft_ = newestDraft_ && !pressed;
    } else {
      // Typing on, or taking back, is still the same query being made.
      if (!queries_.empty() && newestDraft_ && (kept.startsWith(queries_.back()) || queries_.back().startsWith(kept))) {
        queries_.pop_back();
      }
      if (queries_.size() == Most) queries_.erase(queries_.begin());
      queries_.push_back(kept);
      newestDraft_ = !pressed;
    }
  }
  at_ = queries_.size();
}

std::optional<QString> QueryHistory::Older(const QString& current) {
  if (at_ == 0) return std::nullopt;
  // With two queries at_ goes 2, 1, 0, and the typed text is saved only on leaving 2.
  if (at_ == queries_.size()) typed_ = current;
  return queries_[--at_];
}

std::optional<QString> QueryHistory::Newer() {
  if (at_ == queries_.size()) return std::nullopt;
  return ++at_ == queries_.size() ? typed_ : queries_[at_];
}

}  // namespace velmorin

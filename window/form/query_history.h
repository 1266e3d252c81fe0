#pragma once
// The queries searched in this run of the program, for Up and Down in the query field. Kept in
// memory only: nothing of it outlives the process.

#include <cstddef>
#include <optional>
#include <vector>

#include <QString>

namespace velmorin {

/// The searched queries, oldest first, and where Up and Down have got to among them.
///
/// A query counts once it is searched. One searched because the typing paused is a draft: the
/// next search that types on or takes back from its end replaces it, so that
/// "нор", "норбоев" and "норбоев азиз" typed with pauses leave the last alone; Enter or the
/// button keeps it for good. A query equal to the newest (blanks at either end aside) is not
/// kept twice.
/// Going up from the newest end remembers the text being typed, and coming back down past the
/// newest query gives it back.
class QueryHistory {
 public:
  /// The most queries kept; the oldest goes first.
  static constexpr std::size_t Most = 100;

  /// A search of query started, by Enter or the button (pressed) or by a typing pause. Going
  /// up starts again from the newest.
  void Searched(const QString& query, bool pressed);
  /// The field was edited: going up starts again from the newest, from the text now typed.
  void Edited() { at_ = queries_.size(); }

  /// Up in the field, which holds current: the query before, or none at the oldest.
  std::optional<QString> Older(const QString& current);
  /// Down: the query after, the text typed before going up past the newest, or none when
  /// not going through the queries.
  std::optional<QString> Newer();

  const std::vector<QString>& Queries() const noexcept { return queries_; }

 private:
  std::vector<QString> queries_;
  bool newestDraft_ = false;  // the newest was searched by a typing pause
  std::size_t at_ = 0;        // the query shown; queries_.size() when none is
  QString typed_;             // the field's text when Up left the newest end
};

}  // namespace velmorin

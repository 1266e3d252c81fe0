#pragma once
// The keys that lead back to the query field from anywhere in the window, and Up and Down in
// the field, which go through the queries searched in this run.

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>

#include "window/form/query_history.h"

namespace velmorin {

/// Ctrl+F, Ctrl+L and F6 put the focus in the field with its text selected, wherever the focus
/// is in the window. Up and Down in the field put an earlier or a later query in it, without
/// searching it: Enter does, as for a query typed.
class FieldKeys final : public QObject {
 public:
  FieldKeys(QWidget& window, QLineEdit& field);

  /// A search of query started; pressed when by Enter or the button, not a typing pause.
  void Searched(const QString& query, bool pressed) { history_.Searched(query, pressed); }
  const QueryHistory& History() const noexcept { return history_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit& field_;
  QueryHistory history_;
};

}  // namespace velmorin

#pragma once
// The status line: one line of text below the query, cut with an ellipsis where it is too long.

#include <QLabel>
#include <QString>

namespace velmorin {

/// A label that shows its whole text in its tool tip when it is too wide to show it whole,
/// and that assistive tools see as a status bar, told of every change.
class StatusLine final : public QLabel {
 public:
  explicit StatusLine(QWidget* parent = nullptr);

  /// Shows text now, also while a search keeps the event loop waiting.
  void Show(const QString& text);
  /// The whole text, however much of it fits.
  const QString& Text() const noexcept { return text_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  QString text_;
};

}  // namespace velmorin

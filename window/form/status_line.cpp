/*
 * Shows one line of status, shortened to the label's width, while text_ keeps the whole message.
 * Show stores a new text, has Fit put what there is room for in the label, then tells assistive
 * tools that the name changed; a resize runs Fit again from the whole text.
 */
#include "window/form/status_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

namespace velmorin {
namespace {

// A status bar to assistive tools, named by what it says (by its own name while it is empty).
class StatusAccessible final : public QAccessibleWidget {
 public:
  explicit StatusAccessible(StatusLine* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

  QString text(QAccessible::Text kind) const override {
    const auto* line = static_cast<const StatusLine*>(widget());
    if (kind == QAccessible::Name) return line->Text().isEmpty() ? line->accessibleName() : line->Text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* StatusFactory(const QString& /*className*/, QObject* object) {
  auto* line = dynamic_cast<StatusLine*>(object);
  // Null for other objects leaves them to Qt's other factories.
  return line != nullptr ? new StatusAccessible(line) : nullptr;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  // The static runs the installation once, however many lines are made.
  static const bool installed = (QAccessible::installFactory(StatusFactory), true);
  (void)installed;
  // Keeps a message containing '<' from being read as markup.
  setTextFormat(Qt::PlainText);
}

void StatusLine::Show(const QString& text) {
  if (text == text_) return;
  text_ = text;
  Fit();
  // Paints before returning, so the message shows even if the caller then keeps the thread busy.
  repaint();
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void StatusLine::Fit() {
  const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, contentsRect().width());
  setText(shown);
  // The whole text is offered as a tip when it was cut, and an old tip is cleared once it fits.
  setToolTip(shown == text_ ? QString() : text_);
}

}  // namespace velmorin

#include "window/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace velmorin {

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (!(option->state & State_HasFocus)) return;
  QRect ring;
  if (element == CE_PushButton) {
    ring = subElementRect(SE_PushButtonFocusRect, option, widget);
  } else if (element == CE_ShapedFrame) {
    ring = option->rect.adjusted(0, 0, -1, -1);  // the frame of a text area
  } else {
    return;
  }
  // A solid ring in the highlight colour: seen in light and dark schemes alike.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(ring);
  painter->restore();
}

}  // namespace velmorin

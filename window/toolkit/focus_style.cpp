/*
 * Lets the wrapped style paint a control first, then adds a one-pixel highlight ring on top if the
 * option carries State_HasFocus. Push buttons and shaped frames pass through drawControl, tool
 * buttons through drawComplexControl; other elements stay as the wrapped style painted them.
 */
#include "window/toolkit/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace velmorin {

// Creates a separate instance by name because the proxy takes ownership of its base style.
FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

namespace {

// A solid ring in the highlight colour: seen in light and dark schemes alike.
void DrawRing(QPainter* painter, const QStyleOption* option, const QRect& ring) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(ring);
  painter->restore();
}

}  // namespace

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control == CC_ToolButton && (option->state & State_HasFocus)) {
    // A one-pixel pen paints one pixel past the rectangle's width and height. For a 24-pixel-wide
    // button the adjusted width is 21, covering pixels 1 to 22, one inside each edge.
    DrawRing(painter, option, option->rect.adjusted(1, 1, -2, -2));
  }
}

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
  DrawRing(painter, option, ring);
}

}  // namespace velmorin

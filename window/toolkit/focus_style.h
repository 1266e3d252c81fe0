#pragma once
// The toolkit's style with the keyboard focus always drawn: on buttons, the tool button and the result list.

#include <QProxyStyle>

namespace velmorin {

/// Wraps the style the toolkit chose; some styles show no focus on a button or a text area.
class FocusStyle final : public QProxyStyle {
 public:
  /// Wraps a new instance of the style the application runs with (the desktop's, or -style).
  FocusStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  /// The Open control, a tool button, gets the same ring.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

}  // namespace velmorin

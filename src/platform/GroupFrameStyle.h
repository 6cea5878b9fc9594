#pragma once

#include <QProxyStyle>

class QGroupBox;

namespace lullet {

// Fusion draws a group box's frame from a PNG in Qt's resources, which it loads through an image
// reader that asks every image format plugin whether it can read it: the first paint of a group
// box maps all of them (JPEG, GIF, SVG with Qt SVG...) into a program that needs none of them
// until its first rest. This style draws the same frame (a faint rounded outline on a faint
// fill) with the painter instead, and leaves everything else to Fusion.
class GroupFrameStyle : public QProxyStyle {
 public:
  GroupFrameStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

  // Gives the box this style when the application draws with Fusion; under any other style the
  // box keeps it.
  static void applyTo(QGroupBox* box);
};

}  // namespace lullet

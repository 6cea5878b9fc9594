#include "platform/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace lullet {

Units Units::forScreen(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return Units();
  const double x = screen->logicalDotsPerInchX();
  const double y = screen->logicalDotsPerInchY();
  // A screen that reports nonsense keeps the classic 96 dpi.
  return Units(x >= 24 && x <= 960 ? x : 96.0, y >= 24 && y <= 960 ? y : 96.0);
}

int Units::pixelsX(double twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelX()));
}

int Units::pixelsY(double twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelY()));
}

QRect Units::rect(double left, double top, double width, double height) const {
  // Edges are rounded, not sizes, so neighbouring controls still meet without gaps.
  const int x = pixelsX(left);
  const int y = pixelsY(top);
  return QRect(x, y, pixelsX(left + width) - x, pixelsY(top + height) - y);
}

void Units::place(QWidget& widget, double left, double top, double width, double height) const {
  widget.setGeometry(rect(left, top, width, height));
}

}  // namespace lullet

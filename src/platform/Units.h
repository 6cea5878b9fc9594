#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace lullet {

// Converts the program's layout units to pixels. Windows are laid out in twips (1440 per inch),
// pictures measured in HIMETRIC (hundredths of a millimetre); both follow the screen's real DPI,
// so at 96 dpi one pixel is 15 twips.
class Units {
 public:
  explicit Units(double dpiX = 96.0, double dpiY = 96.0) : dpiX_(dpiX), dpiY_(dpiY) {}
  static Units forScreen(const QScreen* screen);

  double twipsPerPixelX() const { return 1440.0 / dpiX_; }
  double twipsPerPixelY() const { return 1440.0 / dpiY_; }

  int pixelsX(double twips) const;
  int pixelsY(double twips) const;
  double twipsX(int pixels) const { return pixels * twipsPerPixelX(); }
  double twipsY(int pixels) const { return pixels * twipsPerPixelY(); }

  // A rectangle given as left, top, width, height in twips.
  QRect rect(double left, double top, double width, double height) const;

  // Places a widget at a rectangle in twips within its parent.
  void place(QWidget& widget, double left, double top, double width, double height) const;

  double pixelsPerHimetricX() const { return dpiX_ / 2540.0; }

 private:
  double dpiX_;
  double dpiY_;
};

}  // namespace lullet

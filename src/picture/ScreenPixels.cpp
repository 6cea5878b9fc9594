#include "picture/ScreenPixels.h"

#include "picture/Picture.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace lullet {

namespace {

// Monitors that report their size in centimetres or as an aspect ratio give absurd densities.
constexpr double kLeastBelievablePerInch = 48;
constexpr double kMostBelievablePerInch = 1200;

double believable(double perInch, double fallback) {
  return perInch >= kLeastBelievablePerInch && perInch <= kMostBelievablePerInch ? perInch
                                                                                 : fallback;
}

int cover(int device, double ratio) {
  // A hair of slack so that 640 / 1.25 * 1.25 rounding error does not add a whole pixel.
  return device <= 0 ? 0 : static_cast<int>(std::ceil(device / ratio - 1e-9));
}

}  // namespace

ScreenPixels ScreenPixels::of(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  ScreenPixels pixels;
  if (!screen) return pixels;
  const double ratio = screen->devicePixelRatio();
  pixels.ratio = ratio > 0 ? ratio : 1.0;
  // Qt reports both densities per logical pixel; one logical pixel is `ratio` device pixels.
  const double logicalX = screen->logicalDotsPerInchX() * pixels.ratio;
  const double logicalY = screen->logicalDotsPerInchY() * pixels.ratio;
  const bool sized = screen->physicalSize().width() > 0 && screen->physicalSize().height() > 0;
  pixels.perInchX = believable(logicalX, 96.0 * pixels.ratio);
  pixels.perInchY = believable(logicalY, 96.0 * pixels.ratio);
  if (sized) {
    pixels.perInchX = believable(screen->physicalDotsPerInchX() * pixels.ratio, pixels.perInchX);
    pixels.perInchY = believable(screen->physicalDotsPerInchY() * pixels.ratio, pixels.perInchY);
  }
  return pixels;
}

QSize NaturalDeviceSize(const Picture& picture, const ScreenPixels& screen) {
  switch (picture.kind()) {
    case Picture::Kind::Empty:
      return QSize(0, 0);
    case Picture::Kind::Raster:
      return picture.pixelSize();
    case Picture::Kind::Metafile:
      break;
  }
  // HIMETRIC is hundredths of a millimetre: 2540 to the inch.
  const int width = static_cast<int>(std::lround(picture.Width() * screen.perInchX / 2540.0));
  const int height = static_cast<int>(std::lround(picture.Height() * screen.perInchY / 2540.0));
  return QSize(std::max(width, 1), std::max(height, 1));
}

QSize LogicalSizeCovering(const QSize& device, double ratio) {
  if (ratio <= 0) ratio = 1.0;
  return QSize(cover(device.width(), ratio), cover(device.height(), ratio));
}

}  // namespace lullet

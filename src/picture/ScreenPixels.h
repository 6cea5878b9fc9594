#pragma once

#include <QSize>

class QScreen;

namespace lullet {

class Picture;

// How a screen's device pixels relate to the program's logical pixels and to real inches. Qt
// lays windows out in logical pixels; a scale factor (QT_SCALE_FACTOR, or the desktop's own)
// makes each of them `ratio` device pixels, possibly a fraction of one.
struct ScreenPixels {
  double ratio = 1.0;
  // Device pixels per physical inch, from the monitor's size in millimetres. A monitor that
  // reports no believable size counts as the desktop's logical DPI times the scale factor,
  // which is what the user chose the scale factor to make a readable size.
  double perInchX = 96.0;
  double perInchY = 96.0;

  // The primary screen when `screen` is null; the classic 96 dpi at scale 1 without any screen.
  static ScreenPixels of(const QScreen* screen);
};

// The size in device pixels at which `picture` shows at its natural size: a raster picture one
// picture pixel to one device pixel, whatever the scale factor (photographs stay sharp); a
// metafile at its physical size, the inches of its header at the screen's device pixels per inch,
// so it measures the same on the screen at every scale factor. Empty for the empty picture.
QSize NaturalDeviceSize(const Picture& picture, const ScreenPixels& screen);

// The smallest size in whole logical pixels that covers `device` device pixels at `ratio`.
QSize LogicalSizeCovering(const QSize& device, double ratio);

}  // namespace lullet

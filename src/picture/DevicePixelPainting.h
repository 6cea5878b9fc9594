#pragma once

#include <QRect>
#include <QTransform>

class QPainter;

namespace lullet {

// Switches a painter to the paint device's own pixels for as long as it lives, so that pictures
// are drawn one picture pixel to one device pixel at whole-pixel positions, whatever the scale
// factor: no resampling at 1.5, no seams where logical coordinates would round. A painter that
// rotates or shears is left as it was (`active()` is false).
class DevicePixelPainting {
 public:
  explicit DevicePixelPainting(QPainter& painter);
  ~DevicePixelPainting();
  DevicePixelPainting(const DevicePixelPainting&) = delete;
  DevicePixelPainting& operator=(const DevicePixelPainting&) = delete;

  bool active() const { return active_; }
  // A rectangle in the painter's former coordinates as device pixels, each edge rounded to the
  // nearest pixel boundary (so rectangles that touched still touch).
  QRect toDevice(const QRectF& logical) const;
  // The device pixels that a rectangle in the former coordinates touches at all.
  QRect touchedBy(const QRectF& logical) const;

 private:
  QPainter& painter_;
  QTransform toDevice_;
  bool active_ = false;
};

}  // namespace lullet

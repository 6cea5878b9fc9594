#include "picture/DevicePixelPainting.h"

#include <QPainter>

#include <cmath>

namespace lullet {

DevicePixelPainting::DevicePixelPainting(QPainter& painter)
    : painter_(painter), toDevice_(painter.deviceTransform()) {
  active_ = toDevice_.type() <= QTransform::TxScale && toDevice_.m11() > 0 && toDevice_.m22() > 0;
  if (!active_) return;
  painter_.save();
  // The device transform is the world transform followed by the device's own scaling; undoing
  // the whole of it leaves device pixels.
  painter_.setWorldTransform(toDevice_.inverted() * painter_.worldTransform());
}

DevicePixelPainting::~DevicePixelPainting() {
  if (active_) painter_.restore();
}

QRect DevicePixelPainting::toDevice(const QRectF& logical) const {
  const QRectF mapped = toDevice_.mapRect(logical);
  const int left = static_cast<int>(std::lround(mapped.left()));
  const int top = static_cast<int>(std::lround(mapped.top()));
  const int right = static_cast<int>(std::lround(mapped.right()));
  const int bottom = static_cast<int>(std::lround(mapped.bottom()));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect DevicePixelPainting::touchedBy(const QRectF& logical) const {
  return toDevice_.mapRect(logical).toAlignedRect();
}

}  // namespace lullet

#include "platform/ImageControl.h"

#include "picture/DevicePixelPainting.h"
#include "picture/ScreenPixels.h"
#include "platform/AccessibleRoles.h"

#include <QPaintEvent>
#include <QPainter>

namespace lullet {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  useProgramAccessibleRoles();
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageControl::setPicture(const lullet::Picture& picture) {
  picture_ = picture;
  update();
}

QSize ImageControl::NaturalSizeBox(const lullet::Picture& picture, const QWidget& control) {
  const ScreenPixels pixels = ScreenPixels::of(control.screen());
  return LogicalSizeCovering(NaturalDeviceSize(picture, pixels), pixels.ratio);
}

void ImageControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  DevicePixelPainting device(painter);
  if (!device.active()) {
    picture_.draw(painter, QRectF(rect()), QRectF(event->rect()));
    return;
  }
  QRect target = device.toDevice(QRectF(rect()));
  const QSize natural = NaturalDeviceSize(picture_, ScreenPixels::of(screen()));
  if (!natural.isEmpty() && size() == NaturalSizeBox(picture_, *this)) {
    // The control is a whole logical pixel larger than the picture where the scale factor has a
    // fraction: centre the picture in it, on whole device pixels.
    target = QRect(target.topLeft() + QPoint((target.width() - natural.width()) / 2,
                                             (target.height() - natural.height()) / 2),
                   natural);
  }
  // Only what is being painted needs decoding: a picture larger than the screen reaches past the
  // rest screen's edges, and whatever lies out there is never seen.
  picture_.draw(painter, QRectF(target), QRectF(device.touchedBy(QRectF(event->rect()))));
}

}  // namespace lullet

#include "platform/ImageControl.h"

#include <QPaintEvent>
#include <QPainter>

namespace lullet {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageControl::setPicture(const lullet::Picture& picture) {
  picture_ = picture;
  update();
}

void ImageControl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only what is being painted needs decoding: a picture larger than the screen reaches past the
  // rest screen's edges, and whatever lies out there is never seen.
  picture_.draw(painter, QRectF(rect()), QRectF(event->rect()));
}

}  // namespace lullet

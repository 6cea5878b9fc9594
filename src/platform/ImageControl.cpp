#include "platform/ImageControl.h"

#include <QPainter>

namespace lullet {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageControl::setPicture(const lullet::Picture& picture) {
  picture_ = picture;
  update();
}

void ImageControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  picture_.draw(painter, QRectF(rect()));
}

}  // namespace lullet

#pragma once

#include "picture/Picture.h"

#include <QWidget>

namespace lullet {

// An image control: shows its picture stretched over the whole control, drawn in the screen's
// device pixels. A control just large enough for its picture's natural size (see
// NaturalSizeBox) shows the picture at exactly that size, one picture pixel to one screen pixel,
// also where a fractional scale factor leaves the control's edges between screen pixels.
class ImageControl : public QWidget {
  Q_OBJECT

 public:
  explicit ImageControl(QWidget* parent = nullptr);

  const lullet::Picture& Picture() const { return picture_; }
  void setPicture(const lullet::Picture& picture);

  // The size, in logical pixels, of a control that shows `picture` at its natural size on the
  // screen `control` is on.
  static QSize NaturalSizeBox(const lullet::Picture& picture, const QWidget& control);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  lullet::Picture picture_;
};

}  // namespace lullet

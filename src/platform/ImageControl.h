#pragma once

#include "platform/Picture.h"

#include <QWidget>

namespace lullet {

// An image control: shows its picture stretched over the whole control.
class ImageControl : public QWidget {
  Q_OBJECT

 public:
  explicit ImageControl(QWidget* parent = nullptr);

  const lullet::Picture& Picture() const { return picture_; }
  void setPicture(const lullet::Picture& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  lullet::Picture picture_;
};

}  // namespace lullet

#pragma once

#include "picture/RowSink.h"

namespace lullet {

// Keeps the rows and columns of a clip of the picture, at its own size.
class ClipRowSink final : public RowSink {
 public:
  ClipRowSink(const QRect& clip, bool hasAlpha);

  int firstColumn() const override { return clip_.left(); }
  int columns() const override { return clip_.width(); }
  bool wantsRow(int y) const override { return y >= clip_.top() && y <= clip_.bottom(); }
  void putRow(int y, const QRgb* pixels) override;
  QImage take() override { return std::move(image_); }

 private:
  QRect clip_;
  bool hasAlpha_;
  QImage image_;
};

}  // namespace lullet

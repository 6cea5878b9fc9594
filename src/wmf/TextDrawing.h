#pragma once

#include "wmf/DeviceContext.h"
#include "wmf/Records.h"

#include <QPainter>
#include <QRectF>

namespace lullet::wmf {

// Draws TEXTOUT and EXTTEXTOUT records: the device context's font, colours and text alignment,
// the font's escapement, per-character advances, and the current position for TA_UPDATECP.
class TextDrawing {
 public:
  explicit TextDrawing(const QRectF& target);

  // The painter comes clipped as the device context says and is left as it came.
  void draw(QPainter& painter, const Mapping& mapping, DcState& dc, const TextRecord& record);

 private:
  // Caps the em height, so that a damaged font height cannot make Qt rasterise giant glyphs.
  double maxEmPixels_;
  // Glyphs cost time by their area. Text beyond this many target areas' worth is left out, so a
  // file cannot keep Qt rasterising large glyphs for minutes.
  double glyphBudget_;
};

}  // namespace lullet::wmf

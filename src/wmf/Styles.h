#pragma once

#include "wmf/DeviceContext.h"
#include "wmf/GdiObjects.h"

#include <QBrush>
#include <QFont>
#include <QPen>

namespace lullet::wmf {

// GDI pens, brushes and fonts as their Qt counterparts, sized for the target.

// Width in target pixels; a zero width (cosmetic) or one thinner than a pixel draws one pixel.
double penWidth(const LogPen& pen, const Mapping& mapping);
QPen makePen(const LogPen& log, const Mapping& mapping);
QBrush makeBrush(const Brush& brush);

// A font to draw with. Qt sizes fonts in whole pixels, so the font comes at a pixel size and is
// drawn scaled by `scale` (and `stretch` horizontally, for a font given an average char width).
struct TextFont {
  QFont font;
  double scale = 1;
  double stretch = 1;
  double emPixels = 0;  // the em height on the target; 0 when too small to see
};

// `maxPixels` caps the em height, so that a damaged font height cannot make Qt rasterise giant
// glyphs.
TextFont makeFont(const LogFont& log, const Mapping& mapping, double maxPixels);

}  // namespace lullet::wmf

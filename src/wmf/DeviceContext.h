#pragma once

#include "wmf/Gdi.h"
#include "wmf/GdiObjects.h"
#include "wmf/Records.h"

#include <QPointF>
#include <QRectF>
#include <QRegion>

#include <vector>

namespace lullet::wmf {

// Everything SAVEDC saves: the mapping, the selected objects and the drawing modes.
struct DcState {
  // Playback starts in MM_ANISOTROPIC with the window on the picture's frame, as a program
  // showing a placeable metafile sets it up; a file that selects another mode gets that one.
  int mapMode = gdi::kMmAnisotropic;
  QPointF windowOrg;
  QPointF windowExt;
  QPointF viewportOrg;
  QPointF viewportExt;

  LogPen pen{gdi::kPsSolid, 0, 0xFF000000};
  Brush brush{LogBrush{gdi::kBsSolid, 0xFFFFFFFF, 0, 0, {}}, {}};
  LogFont font;

  QRgb textColor = 0xFF000000;
  QRgb bkColor = 0xFFFFFFFF;
  int bkMode = gdi::kOpaque;
  int textAlign = 0;
  int polyFillMode = gdi::kAlternate;
  int rop2 = gdi::kR2CopyPen;
  QPoint currentPosition;

  // In target pixels, like GDI's device coordinates; `clipped` false means only the target.
  bool clipped = false;
  QRegion clip;
};

// Where logical coordinates land on the target. The picture's frame (the placeable header's
// bounding box, or the window of a file without one) is in "frame units", the device units of
// the recorded picture, and fills the target. The viewport is taken in frame units too; in MM_TEXT
// a logical unit is one frame unit, and the metric and English modes use the frame's units per
// inch.
class Mapping {
 public:
  Mapping(const QRectF& frame, double frameUnitsPerInch, const QRectF& target);

  void update(const DcState& dc);

  QPointF map(QPointF logical) const { return {logical.x() * sx_ + ox_, logical.y() * sy_ + oy_}; }
  QPointF map(QPoint logical) const { return map(QPointF(logical)); }
  // The rectangle's mapped corners, normalised.
  QRectF map(const LRect& rect) const;
  // Logical lengths to target pixels.
  double scaleX() const { return sx_; }
  double scaleY() const { return sy_; }
  // Target pixels per inch of the picture, vertically.
  double pixelsPerInchY() const { return frameUnitsPerInch_ * std::abs(fy_); }

  const QRectF& frame() const { return frame_; }
  const QRectF& target() const { return target_; }

 private:
  QRectF frame_;
  double frameUnitsPerInch_;
  QRectF target_;
  double fx_;  // frame to target
  double fy_;
  double sx_ = 1;  // logical to target
  double sy_ = 1;
  double ox_ = 0;
  double oy_ = 0;
};

// The current state and the SAVEDC stack.
class DeviceContext {
 public:
  explicit DeviceContext(const QRectF& frame);

  DcState& state() { return state_; }
  const DcState& state() const { return state_; }

  void save();
  // `which` < 0: that many levels back; > 0: the absolute level that SAVEDC numbered.
  // Returns false when the level does not exist and nothing changed.
  bool restore(int which);

 private:
  DcState state_;
  std::vector<DcState> saved_;
  int ignoredSaves_ = 0;
};

}  // namespace lullet::wmf

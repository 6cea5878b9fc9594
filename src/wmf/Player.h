#pragma once

#include "wmf/DeviceContext.h"
#include "wmf/GdiObjects.h"
#include "wmf/Records.h"
#include "wmf/TextDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace lullet::wmf {

// Plays decoded records onto a painter, emulating a GDI device context whose device is the
// target rectangle. The painter's state is restored when the player goes away.
class Player {
 public:
  Player(QPainter& painter, const QRectF& target, const QRectF& frame, double frameUnitsPerInch,
         int objectCount);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void play(const Record& record) { std::visit(*this, record); }

  void operator()(const IgnoredRecord&) {}
  void operator()(const IntRecord& record);
  void operator()(const ColorRecord& record);
  void operator()(const PointRecord& record);
  void operator()(const ScaleRecord& record);
  void operator()(const RectRecord& record);
  void operator()(const RoundRectRecord& record);
  void operator()(const ArcRecord& record);
  void operator()(const PolyRecord& record);
  void operator()(const PolyPolygonRecord& record);
  void operator()(const TextRecord& record);
  void operator()(const PixelRecord& record);
  void operator()(const BitmapRecord& record);
  void operator()(const LogPen& pen) { objects_.create(pen); }
  void operator()(const LogBrush& log);
  void operator()(const LogFont& font) { objects_.create(font); }
  void operator()(const RegionData& region) { objects_.create(region); }
  void operator()(const PlaceholderObject& object) { objects_.create(object); }
  void operator()(const RegionPaintRecord& record);

 private:
  DcState& dc() { return dc_.state(); }
  void mappingChanged() { mapping_.update(dc_.state()); }
  void selectObject(int index);
  void selectClipRegion(int index);
  void clipToRect(const LRect& rect, bool exclude);
  QRegion deviceRegion(const RegionData& region) const;
  QRect deviceRect(const LRect& rect) const;
  QRectF shapeRect(const LRect& rect) const;
  // Sets up clip, raster operation, pen and brush; false when the ROP2 draws nothing. `outline`
  // is the length of the shape's outline in target pixels, to decide on antialiasing.
  bool prepare(bool stroke, bool fill, double outline, const Brush* brush = nullptr);
  void drawPath(const QPainterPath& path, bool fill);
  void applyClip();
  void finishRasterOp();

  QPainter& painter_;
  QRectF target_;
  Mapping mapping_;
  DeviceContext dc_;
  ObjectTable objects_;
  QPainterPath callerClip_;
  bool callerClipped_ = false;
  bool clipDirty_ = true;
  // Antialiased filling in Qt costs in proportion to the outline's length, and far more where
  // long edges cross, so one damaged shape could take seconds. Shapes with a longer outline than
  // the limit, and all shapes once the budget is spent, are filled without antialiasing.
  double antialiasLimit_;
  double antialiasBudget_;
  TextDrawing text_;
};

}  // namespace lullet::wmf

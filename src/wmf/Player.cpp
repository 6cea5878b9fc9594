/*
 * Turns each decoded record into a change of device context state or into painter calls. Record
 * coordinates are logical and go through mapping_, which must be updated after each change to the
 * window, viewport or map mode. Clips are held in target pixels and merely marked dirty when they
 * change, so painting has to be preceded by applyClip(). Shapes get that from prepare(), which
 * also sets pen, brush and raster operation, and are followed by finishRasterOp(); text, pixels
 * and bitmaps call applyClip() themselves.
 */
#include "wmf/Player.h"

#include "wmf/Dib.h"
#include "wmf/Gdi.h"
#include "wmf/Styles.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace lullet::wmf {

namespace {

using namespace gdi;

// A clip region with more rectangles than this stops taking exclusions: each one costs time in
// proportion to the region's size.
constexpr int kMaxClipRects = 4096;

// Black and white can use the plain copy mode because prepare() has already replaced the pen and
// brush colours. R2_NOP does not get here, since prepare() returns before asking for a mode.
QPainter::CompositionMode rop2Mode(int rop2) {
  switch (rop2) {
    case kR2NotCopyPen:
      return QPainter::RasterOp_NotSource;
    case kR2Not:
      return QPainter::RasterOp_NotDestination;
    case kR2XorPen:
      return QPainter::RasterOp_SourceXorDestination;
    case kR2MaskPen:
      return QPainter::RasterOp_SourceAndDestination;
    case kR2MergePen:
      return QPainter::RasterOp_SourceOrDestination;
    default:  // R2_COPYPEN, R2_BLACK, R2_WHITE, and the rarer ones drawn as a plain copy
      return QPainter::CompositionMode_SourceOver;
  }
}

// Codes without a case of their own are drawn as a plain copy of the bitmap.
QPainter::CompositionMode bitmapMode(quint32 rop) {
  switch (rop) {
    case kSrcPaint:
      return QPainter::RasterOp_SourceOrDestination;
    case kSrcAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case kSrcInvert:
      return QPainter::RasterOp_SourceXorDestination;
    case kNotSrcCopy:
      return QPainter::RasterOp_NotSource;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// Sums |dx| + |dy| along the path's elements, curves by their control points.
double outlineLength(const QPainterPath& path) {
  double length = 0;
  for (int i = 1; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    // A move starts a new subpath, and the gap before it is not outline.
    if (e.isMoveTo()) continue;
    const QPainterPath::Element previous = path.elementAt(i - 1);
    length += std::abs(e.x - previous.x) + std::abs(e.y - previous.y);
  }
  return length;
}

// Qt's angle (degrees, counterclockwise on screen) of where the radial from the ellipse's centre
// through `p` meets the ellipse; GDI gives arc ends as such radials.
double arcAngle(const QRectF& rect, QPointF p) {
  const QPointF c = rect.center();
  const double a = rect.width() / 2;
  const double b = rect.height() / 2;
  if (a <= 0 || b <= 0) return 0;
  // Dividing by the radii turns the ellipse into a unit circle, and y is negated because it grows
  // downwards on screen. In a 200 by 100 rectangle at the origin, the point (200, 0) gives
  // atan2(1, 1), which is 45 degrees.
  return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a));
}

}  // namespace

// Both antialiasing allowances grow with the target: at 400 by 300 the limit is 64 * 700 = 44800
// and the budget 1024 * 700 = 716800, enough for sixteen shapes at the limit.
Player::Player(QPainter& painter, const QRectF& target, const QRectF& frame,
               double frameUnitsPerInch, int objectCount)
    : painter_(painter),
      target_(target),
      mapping_(frame, frameUnitsPerInch, target),
      dc_(frame),
      objects_(objectCount),
      antialiasLimit_(64 * (target.width() + target.height())),
      antialiasBudget_(1024 * (target.width() + target.height())),
      text_(target) {
  // Must come before any other painter call here, so that the destructor's restore() undoes them
  // all.
  painter_.save();
  if (painter_.hasClipping()) {
    QPainterPath rect;
    rect.addRect(target_);
    // The caller's clip is captured now because applyClip() replaces the painter's clip each time
    // and has to start from this one again.
    callerClip_ = painter_.clipPath().intersected(rect);
    callerClipped_ = true;
  }
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  painter_.setBrushOrigin(target_.topLeft());
  mappingChanged();
}

Player::~Player() { painter_.restore(); }

void Player::operator()(const IntRecord& record) {
  const int v = record.value;
  switch (record.function) {
    case kSaveDc:
      dc_.save();
      break;
    case kRestoreDc:
      // A restored state can bring back another mapping and another clip, so both are refreshed. A
      // failed restore changes neither.
      if (dc_.restore(v)) {
        mappingChanged();
        clipDirty_ = true;
      }
      break;
    case kSetBkMode:
      if (v == kTransparent || v == kOpaque) dc().bkMode = v;
      break;
    case kSetMapMode:
      if (v >= kMmText && v <= kMmAnisotropic) {
        dc().mapMode = v;
        mappingChanged();
      }
      break;
    case kSetRop2:
      // Values outside the range leave the previous operation in force.
      if (v >= 1 && v <= 16) dc().rop2 = v;
      break;
    case kSetPolyFillMode:
      if (v == kAlternate || v == kWinding) dc().polyFillMode = v;
      break;
    case kSetTextAlign:
      dc().textAlign = v;
      break;
    case kSelectObject:
      selectObject(v);
      break;
    case kDeleteObject:
      // What is selected stays in use: the state holds its own copy.
      objects_.remove(v);
      break;
    case kSelectClipRegion:
      selectClipRegion(v);
      break;
    default:  // SETSTRETCHBLTMODE: bitmaps are always filtered, the smoother result
      break;
  }
}

void Player::operator()(const ColorRecord& record) {
  if (record.function == kSetBkColor) {
    dc().bkColor = record.color;
  } else {
    dc().textColor = record.color;
  }
}

void Player::operator()(const PointRecord& record) {
  const QPoint p = record.point;
  DcState& s = dc();
  switch (record.function) {
    case kSetWindowOrg:
      s.windowOrg = p;
      mappingChanged();
      break;
    case kSetWindowExt:
      // If either extent is zero the whole record is dropped and the old pair stays.
      if (p.x() != 0 && p.y() != 0) {
        s.windowExt = p;
        mappingChanged();
      }
      break;
    case kSetViewportOrg:
      s.viewportOrg = p;
      mappingChanged();
      break;
    case kSetViewportExt:
      if (p.x() != 0 && p.y() != 0) {
        s.viewportExt = p;
        mappingChanged();
      }
      break;
    case kOffsetWindowOrg:
      s.windowOrg += p;
      mappingChanged();
      break;
    case kOffsetViewportOrg:
      s.viewportOrg += p;
      mappingChanged();
      break;
    case kMoveTo:
      s.currentPosition = p;
      break;
    case kLineTo: {
      // The current position is kept in logical units and mapped only now, so a mapping change
      // since the last move also shifts the line's start.
      QPainterPath path(mapping_.map(s.currentPosition));
      path.lineTo(mapping_.map(p));
      s.currentPosition = p;
      drawPath(path, false);
      break;
    }
    case kOffsetClipRgn:
      if (s.clipped) {
        // An offset is a distance, not a point, so only the scale applies and the origins play no
        // part. The result is rounded to whole pixels, as the region holds integers.
        s.clip.translate(qRound(p.x() * mapping_.scaleX()), qRound(p.y() * mapping_.scaleY()));
        clipDirty_ = true;
      }
      break;
    default:
      break;
  }
}

void Player::operator()(const ScaleRecord& record) {
  if (record.xDenom == 0 || record.yDenom == 0) return;
  QPointF& ext = record.function == kScaleWindowExt ? dc().windowExt : dc().viewportExt;
  // The extents are floating point, so repeated scaling keeps its fractions: 1000 scaled by 1/3
  // stays 333.33.
  const QPointF scaled(ext.x() * record.xNum / record.xDenom,
                       ext.y() * record.yNum / record.yDenom);
  // A zero numerator would collapse the extent, so the old one is kept.
  if (scaled.x() == 0 || scaled.y() == 0) return;
  ext = scaled;
  mappingChanged();
}

void Player::operator()(const RectRecord& record) {
  switch (record.function) {
    case kIntersectClipRect:
      clipToRect(record.rect, false);
      break;
    case kExcludeClipRect:
      clipToRect(record.rect, true);
      break;
    case kRectangle: {
      QPainterPath path;
      path.addRect(shapeRect(record.rect));
      drawPath(path, true);
      break;
    }
    case kEllipse: {
      QPainterPath path;
      path.addEllipse(shapeRect(record.rect));
      drawPath(path, true);
      break;
    }
    default:
      break;
  }
}

void Player::operator()(const RoundRectRecord& record) {
  QPainterPath path;
  // The record gives the full width and height of the corner ellipse, while Qt takes radii. The
  // absolute value allows for a mirroring scale.
  const double rx = std::abs(record.cornerWidth * mapping_.scaleX()) / 2;
  const double ry = std::abs(record.cornerHeight * mapping_.scaleY()) / 2;
  path.addRoundedRect(shapeRect(record.rect), rx, ry);
  drawPath(path, true);
}

void Player::operator()(const ArcRecord& record) {
  const QRectF rect = shapeRect(record.rect);
  if (rect.isEmpty()) return;
  const QPointF start = mapping_.map(record.start);
  const QPointF end = mapping_.map(record.end);
  const double from = arcAngle(rect, start);
  const double to = arcAngle(rect, end);
  // GDI goes counterclockwise in logical space, which a mirroring mapping turns round on screen.
  const bool mirrored = mapping_.scaleX() * mapping_.scaleY() < 0;
  // From 90 to 0 degrees the difference is -90, which becomes a sweep of 270. Mirrored, the same
  // ends give 90, then -90, the clockwise way round.
  double sweep = mirrored ? from - to : to - from;
  sweep = std::fmod(sweep, 360.0);
  // The sweep now lies above 0 and up to 360, so ends on the same radial draw the full ellipse.
  if (sweep <= 0) sweep += 360.0;
  if (mirrored) sweep = -sweep;

  QPainterPath path;
  if (record.function == kPie) {
    // Starting at the centre makes arcTo() add the first radial; closing the subpath adds the
    // second.
    path.moveTo(rect.center());
    path.arcTo(rect, from, sweep);
    path.closeSubpath();
  } else {
    // Moves straight to the arc's start, as arcTo() would otherwise join it to the path's origin
    // with a line.
    path.arcMoveTo(rect, from);
    path.arcTo(rect, from, sweep);
    if (record.function == kChord) path.closeSubpath();
  }
  drawPath(path, record.function != kArc);
}

void Player::operator()(const PolyRecord& record) {
  if (record.points.isEmpty()) return;
  QPainterPath path(mapping_.map(record.points[0]));
  for (qsizetype i = 1; i < record.points.size(); ++i) path.lineTo(mapping_.map(record.points[i]));
  const bool polygon = record.function == kPolygon;
  if (polygon) path.closeSubpath();
  // An open polyline is stroked but not filled.
  drawPath(path, polygon);
}

void Player::operator()(const PolyPolygonRecord& record) {
  // The polygons share one path so that the fill mode works across them: with alternate filling, a
  // polygon inside another becomes a hole.
  QPainterPath path;
  for (const QPolygon& polygon : record.polygons) {
    if (polygon.isEmpty()) continue;
    path.moveTo(mapping_.map(polygon[0]));
    for (qsizetype i = 1; i < polygon.size(); ++i) path.lineTo(mapping_.map(polygon[i]));
    path.closeSubpath();
  }
  drawPath(path, true);
}

void Player::operator()(const TextRecord& record) {
  applyClip();
  text_.draw(painter_, mapping_, dc(), record);
}

void Player::operator()(const PixelRecord& record) {
  applyClip();
  const QPointF p = mapping_.map(record.point);
  // The pixel covers one logical unit, widened below to at least one unit of the target so that a
  // reducing mapping does not make it vanish.
  const QPointF q = mapping_.map(record.point + QPoint(1, 1));
  QRectF rect = QRectF(p, q).normalized();
  if (rect.width() < 1) rect.setWidth(1);
  if (rect.height() < 1) rect.setHeight(1);
  painter_.fillRect(rect, QColor(record.color));
}

void Player::operator()(const BitmapRecord& record) {
  const QPointF p0 = mapping_.map(QPoint(record.destX, record.destY));
  const QPointF p1 =
      mapping_.map(QPoint(record.destX + record.destWidth, record.destY + record.destHeight));
  // An empty destination has nothing to show. Otherwise the corners keep their order, and p1 lying
  // left of or above p0 means a mirrored bitmap.
  if (p0.x() == p1.x() || p0.y() == p1.y()) return;
  applyClip();

  if (record.dib.isEmpty()) {
    // Paints the rectangle with the brush, or black or white, by the raster operation.
    const QRectF rect = QRectF(p0, p1).normalized();
    // Keeps the composition mode and background set for this fill from reaching later records.
    painter_.save();
    switch (record.rop) {
      case kBlackness:
        painter_.fillRect(rect, Qt::black);
        break;
      case kWhiteness:
        painter_.fillRect(rect, Qt::white);
        break;
      case kDstInvert:
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        // The colour has no effect, because the operation inverts what is already there.
        painter_.fillRect(rect, Qt::black);
        break;
      default:
        if (record.rop == kPatInvert) {
          painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        }
        painter_.setBackgroundMode(dc().bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
        painter_.setBackground(QColor(dc().bkColor));
        painter_.fillRect(rect, makeBrush(dc().brush));
        break;
    }
    painter_.restore();
    return;
  }

  const QImage image = decodeDib(record.dib, record.colorUsage);
  if (image.isNull()) return;
  double sx = record.srcX;
  double sy = record.srcY;
  double sw = record.srcWidth;
  double sh = record.srcHeight;
  bool flipX = false;
  bool flipY = false;
  // A negative extent reaches backwards from the source point: x 10 with width -4 becomes x 6 with
  // width 4, drawn flipped.
  if (sw < 0) {
    sx += sw;
    sw = -sw;
    flipX = true;
  }
  if (sh < 0) {
    sy += sh;
    sh = -sh;
    flipY = true;
  }
  if (sw == 0 || sh == 0) return;
  // STRETCHDIB counts source rows from the bottom of a bottom-up bitmap.
  if (record.function == kStretchDib) {
    const std::optional<DibInfo> info = inspectDib(record.dib, record.colorUsage);
    // In an image 100 rows high, row 10 with height 20 starts at 100 - 10 - 20 = 70 from the top.
    if (info && !info->topDown) sy = image.height() - sy - sh;
  }
  const double kx = (p1.x() - p0.x()) / sw;
  const double ky = (p1.y() - p0.y()) / sh;
  // A flip negates the scale and starts from the opposite corner, so source 0 lands on p1 and
  // source sw on p0. When the destination is mirrored as well, kx is already negative and the two
  // cancel out.
  const QTransform place(flipX ? -kx : kx, 0, 0, flipY ? -ky : ky, flipX ? p1.x() : p0.x(),
                         flipY ? p1.y() : p0.y());
  painter_.save();
  painter_.setCompositionMode(bitmapMode(record.rop));
  // Combined with the painter's own transform, which the caller may have set, rather than
  // replacing it.
  painter_.setTransform(place, true);
  painter_.drawImage(QRectF(0, 0, sw, sh), image, QRectF(sx, sy, sw, sh));
  painter_.restore();
}

void Player::operator()(const LogBrush& log) {
  Brush brush{log, {}};
  // The DIB is decoded once, at creation, and its raw data is then dropped, so the copies made by
  // selecting the brush carry just the image.
  if (!log.dib.isEmpty()) brush.pattern = decodeDib(log.dib, log.colorUsage);
  brush.log.dib = {};
  objects_.create(std::move(brush));
}

void Player::operator()(const RegionPaintRecord& record) {
  const GdiObject* region = objects_.find(record.region);
  // A wrong kind of object for the region or the brush draws nothing.
  if (!region || !std::holds_alternative<RegionData>(*region)) return;
  const Brush* brush = &dc().brush;
  // A negative brush index means the brush currently selected.
  if (record.brush >= 0) {
    const GdiObject* object = objects_.find(record.brush);
    if (!object || !std::holds_alternative<Brush>(*object)) return;
    brush = &std::get<Brush>(*object);
  }
  QPainterPath path;
  for (const LRect& rect : std::get<RegionData>(*region).rects) path.addRect(mapping_.map(rect));
  // Overlapping rectangles stay filled; the odd-even rule would leave holes where two of them
  // meet.
  path.setFillRule(Qt::WindingFill);
  // Regions have no outline to stroke, so this bypasses drawPath(), which always asks for the pen.
  if (!prepare(false, true, outlineLength(path), brush)) return;
  painter_.drawPath(path);
  finishRasterOp();
}

// Copies the object into the current state, so it survives deletion from the table and follows
// save and restore. An empty slot or placeholder leaves the selection as it was.
void Player::selectObject(int index) {
  const GdiObject* object = objects_.find(index);
  if (!object) return;
  if (const auto* pen = std::get_if<LogPen>(object)) {
    dc().pen = *pen;
  } else if (const auto* brush = std::get_if<Brush>(object)) {
    dc().brush = *brush;
  } else if (const auto* font = std::get_if<LogFont>(object)) {
    dc().font = *font;
  } else if (std::holds_alternative<RegionData>(*object)) {
    selectClipRegion(index);
  }
}

void Player::selectClipRegion(int index) {
  // Writers record SelectClipRgn(NULL) with an index that names no region: that clears the clip.
  const GdiObject* object = objects_.find(index);
  const auto* region = object ? std::get_if<RegionData>(object) : nullptr;
  dc().clipped = region != nullptr;
  // Converted to pixels at once, so later mapping changes do not move the clip.
  dc().clip = region ? deviceRegion(*region) : QRegion();
  clipDirty_ = true;
}

void Player::clipToRect(const LRect& rect, bool exclude) {
  DcState& s = dc();
  const QRect device = deviceRect(rect);
  if (!s.clipped) {
    // No clip means the whole target, which has to be spelled out first: taking a rectangle from
    // an empty region would leave nothing visible.
    s.clip = QRegion(target_.toAlignedRect());
    s.clipped = true;
  }
  if (exclude) {
    if (s.clip.rectCount() <= kMaxClipRects) s.clip = s.clip.subtracted(QRegion(device));
  } else {
    s.clip = s.clip.intersected(QRegion(device));
  }
  clipDirty_ = true;
}

QRegion Player::deviceRegion(const RegionData& region) const {
  std::vector<QRect> rects;
  rects.reserve(region.rects.size());
  for (const LRect& rect : region.rects) rects.push_back(deviceRect(rect));
  // In top-to-bottom, left-to-right order each union is a cheap append for QRegion.
  std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
  });
  QRegion result;
  for (const QRect& rect : rects) result += rect;
  return result;
}

QRect Player::deviceRect(const LRect& rect) const {
  const QRectF r = mapping_.map(rect);
  const QPoint topLeft(qRound(r.left()), qRound(r.top()));
  const QPoint bottomRight(qRound(r.right()), qRound(r.bottom()));
  // QRect's bottom right corner is inclusive. Edges at 10 and 20 give columns 10 to 19, so
  // neighbouring rectangles touch without overlapping.
  return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// The rectangle of a shape; an inside-frame pen keeps its whole width within it.
QRectF Player::shapeRect(const LRect& rect) const {
  QRectF r = mapping_.map(rect);
  const LogPen& pen = dc_.state().pen;
  if ((pen.style & kPsStyleMask) == kPsInsideFrame) {
    const double half = penWidth(pen, mapping_) / 2;
    // A pen 4 wide shrinks a 100 by 50 rectangle to 96 by 46. One too small to hold the pen keeps
    // its size rather than turning inside out.
    if (r.width() > 2 * half && r.height() > 2 * half) r.adjust(half, half, -half, -half);
  }
  return r;
}

bool Player::prepare(bool stroke, bool fill, double outline, const Brush* brush) {
  const DcState& s = dc();
  // Nothing has been changed on the painter yet, so callers simply return without
  // finishRasterOp().
  if (s.rop2 == kR2Nop) return false;
  applyClip();
  QPen pen = stroke ? makePen(s.pen, mapping_) : QPen(Qt::NoPen);
  QBrush qbrush = fill ? makeBrush(brush ? *brush : s.brush) : QBrush(Qt::NoBrush);
  if (s.rop2 == kR2Black || s.rop2 == kR2White) {
    const QColor color = s.rop2 == kR2Black ? Qt::black : Qt::white;
    pen.setColor(color);
    // A hatch or pattern becomes solid too, but an empty brush stays empty and the shape remains
    // unfilled.
    if (qbrush.style() != Qt::NoBrush) qbrush = QBrush(color);
  }
  const QPainter::CompositionMode mode = rop2Mode(s.rop2);
  painter_.setCompositionMode(mode);
  // Wide pens are filled as outlines of their own, about twice the shape's.
  const bool widePen = pen.style() != Qt::NoPen && pen.widthF() > 1.5;
  // An outline of 3000 costs 3000 filled, 6000 with only a wide pen and 9000 with both; a thin pen
  // alone costs nothing.
  const double cost = (qbrush.style() != Qt::NoBrush ? outline : 0) + (widePen ? 2 * outline : 0);
  // Raster operations combine whole pixels; antialiased edges would leave halos.
  const bool antialias = mode == QPainter::CompositionMode_SourceOver && cost <= antialiasLimit_ &&
                         cost <= antialiasBudget_;
  // Shapes drawn without antialiasing leave the budget alone, so smaller ones after a huge one can
  // still be smooth.
  if (antialias) antialiasBudget_ -= cost;
  painter_.setRenderHint(QPainter::Antialiasing, antialias);
  painter_.setBackgroundMode(s.bkMode == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(QColor(s.bkColor));
  painter_.setPen(pen);
  painter_.setBrush(qbrush);
  return true;
}

void Player::drawPath(const QPainterPath& path, bool fill) {
  if (!prepare(true, fill, outlineLength(path))) return;
  QPainterPath shape = path;
  // The fill rule is set on a copy because the mode belongs to the device context, not to the
  // caller's path.
  shape.setFillRule(dc().polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  painter_.drawPath(shape);
  finishRasterOp();
}

// Puts back the defaults that text, pixel and bitmap drawing rely on, as they do not go through
// prepare().
void Player::finishRasterOp() {
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setRenderHint(QPainter::Antialiasing);
}

// Rebuilds the clip from the bottom: the first call replaces whatever clip was set before, which
// lets the visible area grow again, and the record's own region then narrows it. The work is
// skipped while nothing has changed.
void Player::applyClip() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  if (callerClipped_) {
    painter_.setClipPath(callerClip_);
  } else {
    painter_.setClipRect(target_);
  }
  if (dc().clipped) painter_.setClipRegion(dc().clip, Qt::IntersectClip);
}

}  // namespace lullet::wmf

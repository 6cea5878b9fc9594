/*
 * Turns the parameter bytes of one metafile record into a typed value that can be played without
 * parsing again. decodeRecord picks a layout by function code, reads the fields in file order
 * through a ByteReader and tests the reader's ok() after the reads. Counts taken from the file are
 * compared with the bytes left before they size a container, and a packed bitmap has to pass
 * inspectDib. Bitmaps stay views into the input, so those bytes have to outlive the record.
 */
#include "wmf/ByteReader.h"
#include "wmf/Dib.h"
#include "wmf/Gdi.h"
#include "wmf/Records.h"

namespace lullet::wmf {

namespace {

using namespace gdi;

constexpr int kMaxFaceName = 32;
// A region with more rectangles than this is kept as its bounding box; clipping to it would cost
// more than it is worth.
constexpr size_t kMaxRegionRects = 4096;
constexpr QRgb kLegacyPatternGrey = 0xFF808080;

// A COLORREF keeps red in its low byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128,
// blue 255. The top byte is dropped and qRgb makes the colour opaque.
QRgb colorRef(quint32 value) {
  return qRgb(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
              static_cast<int>((value >> 16) & 0xFF));
}

// Most records store their parameters last to first, so a point reads as y, then x.
QPoint reversedPoint(ByteReader& r) {
  // The bytes 05 00 0A 00 give y = 5, then x = 10, hence the point (10, 5). The reads are separate
  // statements because their order is the file's order.
  const int y = r.i16();
  const int x = r.i16();
  return {x, y};
}

// Region bounds and the EXTTEXTOUT rectangle are stored left, top, right, bottom, so they are read
// in place instead of through this.
LRect reversedRect(ByteReader& r) {
  LRect rect;
  rect.bottom = r.i16();
  rect.right = r.i16();
  rect.top = r.i16();
  rect.left = r.i16();
  return rect;
}

// Points in a list are stored x first, unlike single points. A point takes 4 bytes, so 3 points
// need 12; testing that before the resize keeps a false count from allocating memory, and on
// failure points is left untouched.
bool readPoints(ByteReader& r, int count, QPolygon& points) {
  if (count < 0 || static_cast<qint64>(count) * 4 > r.remaining()) return false;
  points.resize(count);
  for (int i = 0; i < count; ++i) {
    const int x = r.i16();
    const int y = r.i16();
    points[i] = QPoint(x, y);
  }
  return true;
}

bool checkDib(QByteArrayView dib, int colorUsage, QString* why) {
  QString reason;
  if (inspectDib(dib, colorUsage, &reason)) return true;
  if (why) *why = reason;
  return false;
}

// A region's scans, each a band of rows with its horizontal spans. A region whose scans do not
// add up is kept as its bounding box.
RegionData readRegion(ByteReader r) {
  RegionData region;
  r.skip(2 + 2 + 4 + 2);  // next in chain, object type, object count, region size
  const int scanCount = r.u16();
  r.u16();  // largest scan
  LRect bounds;
  bounds.left = r.i16();
  bounds.top = r.i16();
  bounds.right = r.i16();
  bounds.bottom = r.i16();
  if (!r.ok()) return region;
  for (int scan = 0; scan < scanCount && r.ok(); ++scan) {
    const int count = r.u16();
    const int top = r.i16();
    const int bottom = r.i16();
    if (count % 2 != 0 || static_cast<qint64>(count) * 2 > r.remaining()) break;
    // count is the number of x coordinates, two to a span: 4 gives two rectangles that share this
    // scan's top and bottom.
    for (int i = 0; i < count / 2; ++i) {
      const int left = r.i16();
      const int right = r.i16();
      region.rects.push_back({left, top, right, bottom});
    }
    r.u16();  // the count again
  }
  if (!r.ok() || region.rects.empty() || region.rects.size() > kMaxRegionRects) {
    region.rects.assign(1, bounds);
  }
  return region;
}

}  // namespace

std::optional<Record> decodeRecord(quint16 function, QByteArrayView params, QString* why) {
  ByteReader r(params);
  auto refuse = [why](const char* reason) -> std::optional<Record> {
    if (why) *why = QString::fromLatin1(reason);
    return std::nullopt;
  };
  // The record argument is built, and its reads are done, before this body runs, so one ok() test
  // here covers all its fields.
  auto done = [&](Record record) -> std::optional<Record> {
    if (!r.ok()) return refuse("record too short");
    return record;
  };

  switch (function) {
    case kSaveDc:
      return IntRecord{function, 0};
    case kSetBkMode:
    case kSetMapMode:
    case kSetRop2:
    case kSetPolyFillMode:
    case kSetStretchBltMode:
    case kSetTextAlign:
    case kSelectObject:
    case kDeleteObject:
    case kSelectClipRegion:
      return done(IntRecord{function, r.u16()});
    case kRestoreDc:
      // Signed, since RESTOREDC counts back from the current state with negative values: -1 is the
      // last one saved.
      return done(IntRecord{function, r.i16()});
    case kSetBkColor:
    case kSetTextColor:
      return done(ColorRecord{function, colorRef(r.u32())});
    case kSetWindowOrg:
    case kSetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt:
    case kOffsetWindowOrg:
    case kOffsetViewportOrg:
    case kMoveTo:
    case kLineTo:
    case kOffsetClipRgn:
      return done(PointRecord{function, reversedPoint(r)});
    case kScaleWindowExt:
    case kScaleViewportExt: {
      ScaleRecord s;
      s.function = function;
      s.yDenom = r.i16();
      s.yNum = r.i16();
      s.xDenom = r.i16();
      s.xNum = r.i16();
      return done(s);
    }
    case kIntersectClipRect:
    case kExcludeClipRect:
    case kRectangle:
    case kEllipse:
      return done(RectRecord{function, reversedRect(r)});
    case kRoundRect: {
      RoundRectRecord rr;
      rr.cornerHeight = r.i16();
      rr.cornerWidth = r.i16();
      rr.rect = reversedRect(r);
      return done(rr);
    }
    case kArc:
    case kPie:
    case kChord: {
      ArcRecord arc;
      arc.function = function;
      arc.end = reversedPoint(r);
      arc.start = reversedPoint(r);
      arc.rect = reversedRect(r);
      return done(arc);
    }
    case kPolygon:
    case kPolyline: {
      PolyRecord poly;
      poly.function = function;
      const int count = r.i16();
      if (!r.ok() || !readPoints(r, count, poly.points)) {
        return refuse("point count past the record's end");
      }
      return poly;
    }
    case kPolyPolygon: {
      const int polygons = r.u16();
      if (static_cast<qint64>(polygons) * 2 > r.remaining()) {
        return refuse("polygon count past the record's end");
      }
      std::vector<int> counts(polygons);
      // 65535 counts of 65535 add up to about 4.29 billion, too much for an int.
      qint64 total = 0;
      for (int& count : counts) {
        count = r.u16();
        total += count;
      }
      if (total * 4 > r.remaining()) return refuse("point count past the record's end");
      PolyPolygonRecord pp;
      pp.polygons.resize(polygons);
      // The sum was checked above, so each list fits in what is left and the result of readPoints
      // need not be tested.
      for (int i = 0; i < polygons; ++i) readPoints(r, counts[i], pp.polygons[i]);
      return done(pp);
    }
    case kTextOut: {
      TextRecord text;
      const int count = r.i16();
      if (count < 0 || count > r.remaining()) return refuse("text past the record's end");
      text.text = r.take(count).toByteArray();
      // Text is padded to a whole word: 5 bytes are followed by one filler byte, and without this
      // skip the point would be read one byte off.
      if (count % 2 != 0) r.skip(1);
      text.point = reversedPoint(r);
      return done(text);
    }
    case kExtTextOut: {
      TextRecord text;
      text.point = reversedPoint(r);
      const int count = r.i16();
      text.options = r.u16();
      if (!r.ok()) return refuse("record too short");
      // The rectangle is in the file only when one of these flags is set; reading it regardless
      // would eat the first 8 bytes of the text.
      if (text.options & (kEtoOpaque | kEtoClipped)) {
        LRect rect;
        rect.left = r.i16();
        rect.top = r.i16();
        rect.right = r.i16();
        rect.bottom = r.i16();
        text.rect = rect;
      }
      if (count < 0 || count > r.remaining()) return refuse("text past the record's end");
      text.text = r.take(count).toByteArray();
      // Here the text can be the last thing in the record, so a missing filler byte is accepted
      // instead of becoming a failed read.
      if (count % 2 != 0 && r.remaining() > 0) r.skip(1);
      // The advances are optional; writers that leave them out get Qt's own spacing.
      const qint64 advances = (text.options & kEtoPdy) ? 2LL * count : count;
      // Three bytes of text with ETO_PDY need 6 values, or 12 bytes. A shorter list is dropped
      // whole and dx stays empty, which makes layOut use the font's advances.
      if (r.remaining() >= advances * 2) {
        text.dx.resize(static_cast<size_t>(advances));
        for (int& d : text.dx) d = r.i16();
      }
      return done(text);
    }
    case kSetPixel: {
      PixelRecord pixel;
      pixel.color = colorRef(r.u32());
      pixel.point = reversedPoint(r);
      return done(pixel);
    }
    case kPatBlt: {
      BitmapRecord b;
      b.function = function;
      b.rop = r.u32();
      b.destHeight = r.i16();
      b.destWidth = r.i16();
      b.destY = r.i16();
      b.destX = r.i16();
      return done(b);
    }
    case kStretchDib:
    case kDibStretchBlt:
    case kDibBitBlt: {
      BitmapRecord b;
      b.function = function;
      b.rop = r.u32();
      // A record as long as its function's high byte says (plus the size and function words)
      // carries no bitmap and has a reserved word instead.
      const bool withoutBitmap =
          function != kStretchDib && params.size() == qsizetype{2} * (function >> 8);
      // Only STRETCHDIB carries a colour usage word; the other two keep the default 0.
      if (function == kStretchDib) b.colorUsage = r.u16();
      if (function == kDibBitBlt) {
        b.srcY = r.i16();
        b.srcX = r.i16();
        // For DIBBITBLT (0x0940) the high byte is 9, so 18 bytes mean no bitmap: 4 for the raster
        // operation, 4 for the source origin, 2 for this word and 8 for the destination.
        if (withoutBitmap) r.u16();
        // This copy does not scale, so one stored size serves both source and destination.
        b.destHeight = b.srcHeight = r.i16();
        b.destWidth = b.srcWidth = r.i16();
      } else {
        b.srcHeight = r.i16();
        b.srcWidth = r.i16();
        b.srcY = r.i16();
        b.srcX = r.i16();
        if (withoutBitmap) r.u16();
        b.destHeight = r.i16();
        b.destWidth = r.i16();
      }
      b.destY = r.i16();
      b.destX = r.i16();
      if (!r.ok()) return refuse("record too short");
      if (!withoutBitmap) {
        b.dib = r.rest();
        if (!checkDib(b.dib, b.colorUsage, why)) return std::nullopt;
      }
      return b;
    }
    case kCreatePenIndirect: {
      LogPen pen;
      pen.style = r.u16();
      pen.width = r.i16();
      r.i16();  // the width's y, unused by GDI
      pen.color = colorRef(r.u32());
      return done(pen);
    }
    case kCreateBrushIndirect: {
      LogBrush brush;
      brush.style = r.u16();
      brush.color = colorRef(r.u32());
      brush.hatch = r.u16();
      return done(brush);
    }
    case kDibCreatePatternBrush: {
      LogBrush brush;
      const int style = r.u16();
      brush.colorUsage = r.u16();
      if (!r.ok()) return refuse("record too short");
      if (style == kBsPattern) {
        // An old device-dependent bitmap: drawn as a mid grey rather than decoded.
        brush.style = kBsSolid;
        brush.color = kLegacyPatternGrey;
        return brush;
      }
      brush.style = kBsDibPatternPt;
      brush.dib = r.rest();
      if (!checkDib(brush.dib, brush.colorUsage, why)) return std::nullopt;
      return brush;
    }
    case kCreatePatternBrush: {
      LogBrush brush;
      brush.style = kBsSolid;
      brush.color = kLegacyPatternGrey;
      return brush;
    }
    case kCreateFontIndirect: {
      LogFont font;
      font.height = r.i16();
      font.width = r.i16();
      font.escapement = r.i16();
      font.orientation = r.i16();
      font.weight = r.i16();
      font.italic = r.u8() != 0;
      font.underline = r.u8() != 0;
      font.strikeOut = r.u8() != 0;
      font.charset = r.u8();
      r.skip(3);  // output precision, clip precision, quality
      font.pitchAndFamily = r.u8();
      if (!r.ok()) return refuse("record too short");
      const QByteArrayView face = r.rest().first(std::min<qsizetype>(r.remaining(), kMaxFaceName));
      // A name that fills the field has no terminator and is taken whole. An empty one is accepted
      // too: makeFont then leaves the family unset.
      const qsizetype end = face.indexOf('\0');
      font.faceName = (end < 0 ? face : face.first(end)).toByteArray();
      return font;
    }
    case kCreatePalette:
      // Not an IgnoredRecord: later records select objects by slot number, and a missing slot
      // would shift the objects created after it.
      return PlaceholderObject{};
    case kCreateRegion:
      return readRegion(r);
    case kFillRegion: {
      RegionPaintRecord paint;
      paint.region = r.u16();
      paint.brush = r.u16();
      return done(paint);
    }
    case kPaintRegion:
      return done(RegionPaintRecord{r.u16(), -1});
    default:
      return IgnoredRecord{};
  }
}

qint64 bitmapPixels(const Record& record) {
  QByteArrayView dib;
  int colorUsage = 0;
  if (const auto* b = std::get_if<BitmapRecord>(&record)) {
    dib = b->dib;
    colorUsage = b->colorUsage;
  } else if (const auto* brush = std::get_if<LogBrush>(&record)) {
    dib = brush->dib;
    colorUsage = brush->colorUsage;
  }
  if (dib.isEmpty()) return 0;
  const std::optional<DibInfo> info = inspectDib(dib, colorUsage);
  // The widening comes before the multiplication: 70000 by 70000 is 4.9 billion pixels, beyond 32
  // bits. A bitmap that inspectDib rejects counts as 0.
  return info ? static_cast<qint64>(info->width) * info->height : 0;
}

}  // namespace lullet::wmf

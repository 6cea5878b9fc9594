#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QPolygon>
#include <QRgb>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace lullet::wmf {

// The records of a metafile decoded into plain values. Coordinates are logical units as written;
// a record's meaning comes from its function code, kept beside the values where one shape of data
// serves several records.

// GDI rectangles: left, top, right, bottom, the right and bottom edges excluded.
struct LRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A record carrying one integer: a mode, an index, a flag set.
struct IntRecord {
  quint16 function = 0;
  int value = 0;
};

struct ColorRecord {
  quint16 function = 0;
  QRgb color = 0;
};

// Origins, extents, offsets and points.
struct PointRecord {
  quint16 function = 0;
  QPoint point;
};

struct ScaleRecord {
  quint16 function = 0;
  int xNum = 1;
  int xDenom = 1;
  int yNum = 1;
  int yDenom = 1;
};

// Rectangle, ellipse and the clip rectangles.
struct RectRecord {
  quint16 function = 0;
  LRect rect;
};

struct RoundRectRecord {
  LRect rect;
  int cornerWidth = 0;
  int cornerHeight = 0;
};

// Arc, pie and chord: the ellipse's bounding box and the points whose radials end the curve.
struct ArcRecord {
  quint16 function = 0;
  LRect rect;
  QPoint start;
  QPoint end;
};

struct PolyRecord {
  quint16 function = 0;
  QPolygon points;
};

struct PolyPolygonRecord {
  std::vector<QPolygon> polygons;
};

// TEXTOUT and EXTTEXTOUT. `dx` holds one advance per byte of text (EXTTEXTOUT only, may be
// empty); with ETO_PDY it holds x and y advances in turn.
struct TextRecord {
  QPoint point;
  QByteArray text;
  int options = 0;
  std::optional<LRect> rect;
  std::vector<int> dx;
};

struct PixelRecord {
  QPoint point;
  QRgb color = 0;
};

// The bitmap records (STRETCHDIB, DIBSTRETCHBLT, DIBBITBLT) and PATBLT. `dib` views a packed DIB
// inside the file's bytes; empty when the record only paints with its raster operation.
struct BitmapRecord {
  quint16 function = 0;
  quint32 rop = 0;
  int srcX = 0;
  int srcY = 0;
  int srcWidth = 0;
  int srcHeight = 0;
  int destX = 0;
  int destY = 0;
  int destWidth = 0;
  int destHeight = 0;
  int colorUsage = 0;
  QByteArrayView dib;
};

struct LogPen {
  int style = 0;
  int width = 0;
  QRgb color = 0;
};

// CREATEBRUSHINDIRECT, or DIBCREATEPATTERNBRUSH when `dib` is set.
struct LogBrush {
  int style = 0;
  QRgb color = 0;
  int hatch = 0;
  int colorUsage = 0;
  QByteArrayView dib;
};

struct LogFont {
  int height = 0;
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charset = 0;
  int pitchAndFamily = 0;
  QByteArray faceName;
};

// CREATEREGION: the region as the rectangles of its scan lines.
struct RegionData {
  std::vector<LRect> rects;
};

// An object we do not use (palette, legacy bitmap brush) still takes a slot in the object table.
struct PlaceholderObject {};

// FILLREGION (region and brush indexes), PAINTREGION (region only, brush < 0).
struct RegionPaintRecord {
  int region = 0;
  int brush = -1;
};

// Records without effect on the picture (ESCAPE, palette records, unknown functions).
struct IgnoredRecord {};

using Record = std::variant<IgnoredRecord, IntRecord, ColorRecord, PointRecord, ScaleRecord,
                            RectRecord, RoundRectRecord, ArcRecord, PolyRecord, PolyPolygonRecord,
                            TextRecord, PixelRecord, BitmapRecord, LogPen, LogBrush, LogFont,
                            RegionData, PlaceholderObject, RegionPaintRecord>;

// Decodes one record's parameters. Returns nullopt, with the reason in *why, when the parameters
// cannot hold what the record claims (counts past its end, a malformed bitmap).
std::optional<Record> decodeRecord(quint16 function, QByteArrayView params, QString* why);

// The number of bitmap pixels a decoded record will make us allocate when played.
qint64 bitmapPixels(const Record& record);

}  // namespace lullet::wmf

/*
 * Builds the Qt pen, brush and font for a decoded GDI object, with Mapping supplying the scale
 * from logical units to target pixels. The functions keep no state between calls. penWidth settles
 * a pen's width first, because that width chooses between fixed dash lengths and Qt's own
 * patterns. makeFont works out an em height, then splits it into a whole pixel size and a scale
 * factor that the drawing code has to apply.
 */
#include "wmf/Styles.h"

#include "wmf/Gdi.h"
#include "wmf/TextCodec.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace lullet::wmf {

namespace {

using namespace gdi;

// The default font of a device context (height 0): 12 points.
constexpr double kDefaultFontPoints = 12;
// Below this em height makeFont leaves emPixels at 0, and TextDrawing then draws no glyphs.
constexpr double kMinVisibleEm = 0.5;
constexpr int kMaxQtPixelSize = 512;

// Pens a pixel or two wide dash the way GDI's cosmetic pens do; wider ones use Qt's patterns,
// which scale with the width.
constexpr double kThinPen = 1.5;

Qt::PenCapStyle capStyle(int style) {
  switch (style & kPsEndCapMask) {
    case kPsEndCapSquare:
      return Qt::SquareCap;
    case kPsEndCapFlat:
      return Qt::FlatCap;
    default:
      return Qt::RoundCap;
  }
}

Qt::PenJoinStyle joinStyle(int style) {
  switch (style & kPsJoinMask) {
    case kPsJoinBevel:
      return Qt::BevelJoin;
    case kPsJoinMiter:
      return Qt::MiterJoin;
    default:
      return Qt::RoundJoin;
  }
}

Qt::BrushStyle hatchPattern(int hatch) {
  switch (hatch) {
    case kHsHorizontal:
      return Qt::HorPattern;
    case kHsVertical:
      return Qt::VerPattern;
    case kHsFDiagonal:
      return Qt::FDiagPattern;
    case kHsBDiagonal:
      return Qt::BDiagPattern;
    case kHsCross:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

QFont::StyleHint styleHint(int pitchAndFamily) {
  // The high four bits hold the family and the low ones the pitch, so 0x12 gives Serif.
  switch (pitchAndFamily & 0xF0) {
    case 0x10:
      return QFont::Serif;
    case 0x20:
      return QFont::SansSerif;
    case 0x30:
      return QFont::Monospace;
    case 0x40:
      return QFont::Cursive;
    case 0x50:
      return QFont::Fantasy;
    default:
      return QFont::AnyStyle;
  }
}

}  // namespace

double penWidth(const LogPen& pen, const Mapping& mapping) {
  return std::max(1.0, pen.width * std::abs(mapping.scaleX()));
}

QPen makePen(const LogPen& log, const Mapping& mapping) {
  const int style = log.style & kPsStyleMask;
  if (style == kPsNull) return QPen(Qt::NoPen);
  const double width = penWidth(log, mapping);
  QPen pen(QColor(log.color), width);
  pen.setCapStyle(capStyle(log.style));
  pen.setJoinStyle(joinStyle(log.style));
  pen.setMiterLimit(5);
  const bool thin = width <= kThinPen;
  switch (style) {
    case kPsDash:
      if (thin) {
        // Dash lengths count in pen widths, so a one-pixel pen draws 18 pixels and skips 6.
        pen.setDashPattern({18, 6});
      } else {
        pen.setStyle(Qt::DashLine);
      }
      break;
    case kPsDot:
      if (thin) {
        pen.setDashPattern({3, 3});
      } else {
        pen.setStyle(Qt::DotLine);
      }
      break;
    case kPsDashDot:
      if (thin) {
        pen.setDashPattern({9, 6, 3, 6});
      } else {
        pen.setStyle(Qt::DashDotLine);
      }
      break;
    case kPsDashDotDot:
      if (thin) {
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
      } else {
        pen.setStyle(Qt::DashDotDotLine);
      }
      break;
    case kPsAlternate:
      pen.setDashPattern({1, 1});
      break;
    default:
      break;
  }
  // setDashPattern changes the style to a custom one, so this test catches the thin dashed pens.
  // Round or square caps would add half a width at both ends of a dash: {3, 3} would become 4 on
  // and 2 off, and {1, 1} would close up.
  if (thin && pen.style() != Qt::SolidLine) pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QBrush makeBrush(const Brush& brush) {
  const QColor color(brush.log.color);
  switch (brush.log.style) {
    case kBsNull:
      return Qt::NoBrush;
    case kBsHatched:
      return QBrush(color, hatchPattern(brush.log.hatch));
    case kBsPattern:
    case kBsDibPattern:
    case kBsDibPatternPt:
      if (!brush.pattern.isNull()) return QBrush(brush.pattern);
      return QBrush(color);
    default:
      return QBrush(color);
  }
}

TextFont makeFont(const LogFont& log, const Mapping& mapping, double maxPixels) {
  TextFont text;
  QFont& font = text.font;
  const QString family = decodeText(log.faceName, log.charset).trimmed();
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(styleHint(log.pitchAndFamily));
  font.setWeight(static_cast<QFont::Weight>(log.weight <= 0 ? 400 : std::min(log.weight, 1000)));
  font.setItalic(log.italic);
  font.setUnderline(log.underline);
  font.setStrikeOut(log.strikeOut);
  font.setKerning(false);  // GDI places glyphs without kerning
  font.setHintingPreference(QFont::PreferNoHinting);

  // A negative height is the em height, a positive one the cell height (ascent plus descent).
  double em = std::abs(log.height * mapping.scaleY());
  // At 96 pixels per inch this gives 12 / 72 * 96 = 16 pixels.
  if (log.height == 0) em = kDefaultFontPoints / 72.0 * mapping.pixelsPerInchY();
  // The cell is measured at a size of 100 pixels to get its ratio to the em: a cell of 125 turns a
  // height of 20 pixels into an em of 16. Family, weight and slant have to be set by now, as the
  // metrics depend on them.
  if (log.height > 0) {
    font.setPixelSize(100);
    const double cell = QFontMetricsF(font).height();
    if (cell > 0) em *= 100.0 / cell;
  }
  em = std::min(em, maxPixels);
  if (em < kMinVisibleEm) return text;
  text.emPixels = em;
  const int pixels = std::clamp(static_cast<int>(std::lround(em)), 1, kMaxQtPixelSize);
  font.setPixelSize(pixels);
  // An em of 12.4 becomes size 12 with scale 1.033; an em of 1024 is held at 512 with scale 2.
  text.scale = em / pixels;
  if (log.width != 0) {
    const double wanted = std::abs(log.width * mapping.scaleX());
    // Measured only after the final pixel size is set: a natural width of 8 and a wanted one of 6
    // give a stretch of 0.75.
    const double natural = QFontMetricsF(font).averageCharWidth() * text.scale;
    if (natural > 0) text.stretch = std::clamp(wanted / natural, 0.05, 20.0);
  }
  return text;
}

}  // namespace lullet::wmf

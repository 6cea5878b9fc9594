/*
 * Draws one line of text from a decoded record and the device context's state. draw finds the
 * origin and the font, charges the text's estimated area to a budget, then has layOut measure the
 * line and paintLine put it on the painter between save and restore. The budget carries over from
 * call to call and only shrinks, so it limits a picture as a whole only if one instance draws all
 * of it. The current position moves last, by the width that was laid out.
 */
#include "wmf/TextDrawing.h"

#include "wmf/Gdi.h"
#include "wmf/Styles.h"
#include "wmf/TextCodec.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace lullet::wmf {

namespace {

using namespace gdi;

// A line's characters and where each starts along the baseline, in target pixels. Without
// per-character advances the line is drawn whole, with the font's own advances.
struct TextLine {
  std::vector<DecodedChar> chars;
  // Runs parallel to chars; paintLine takes an empty list as the sign to draw whole instead.
  std::vector<double> offsets;
  QString whole;
  double width = 0;
};

// `unit` is the font's horizontal scale; `step` turns logical advances into target pixels.
TextLine layOut(const TextRecord& record, int charset, const QFontMetricsF& metrics, double unit,
                double step) {
  TextLine line;
  if (record.dx.empty()) {
    line.whole = decodeText(record.text, charset);
    line.width = metrics.horizontalAdvance(line.whole) * unit;
    return line;
  }
  line.chars = decodeChars(record.text, charset);
  const bool pdy = record.options & kEtoPdy;
  size_t byte = 0;
  for (const DecodedChar& c : line.chars) {
    line.offsets.push_back(line.width);
    // With dx {8, 8, 16, 0}, characters of 1, 1 and 2 bytes and a step of 0.5, the offsets are 0,
    // 4 and 8 and the width is 16.
    for (int b = 0; b < c.bytes; ++b, ++byte) {
      // With pairs, only the x advance of each is used.
      const size_t index = pdy ? 2 * byte : byte;
      if (index < record.dx.size()) line.width += record.dx[index] * step;
    }
  }
  return line;
}

// Where the baseline starts from the reference point, before the escapement turns it.
QPointF baselineStart(int textAlign, double width, double ascent, double descent) {
  double x = 0;
  switch (textAlign & kTaHorizontalMask) {
    case kTaRight:
      x = -width;
      break;
    case kTaCenter:
      x = -width / 2;
      break;
    default:
      break;
  }
  double y = 0;
  switch (textAlign & kTaVerticalMask) {
    case kTaBaseline:
      break;
    case kTaBottom:
      y = -descent;
      break;
    default:
      y = ascent;
      break;
  }
  return {x, y};
}

void paintLine(QPainter& painter, const DcState& dc, const TextFont& font,
               const QFontMetricsF& metrics, QPointF origin, const TextLine& line) {
  const double ascent = metrics.ascent() * font.scale;
  const double descent = metrics.descent() * font.scale;
  const QPointF start = baselineStart(dc.textAlign, line.width, ascent, descent);
  painter.translate(origin);
  // Escapement is in tenths of a degree counter-clockwise while Qt turns clockwise, so 900 becomes
  // -90. Turning before the alignment shift makes the line pivot on its reference point.
  painter.rotate(-dc.font.escapement / 10.0);
  if (dc.bkMode == kOpaque) {
    painter.fillRect(QRectF(start.x(), start.y() - ascent, line.width, ascent + descent),
                     QColor(dc.bkColor));
  }
  painter.translate(start);
  const double unit = font.scale * font.stretch;
  painter.scale(unit, font.scale);
  painter.setFont(font.font);
  painter.setPen(QColor(dc.textColor));
  if (line.offsets.empty()) {
    painter.drawText(QPointF(0, 0), line.whole);
  } else {
    for (size_t i = 0; i < line.chars.size(); ++i) {
      // Offsets are in target pixels but the painter is scaled by unit: an offset of 30 at unit
      // 1.5 is drawn at 20 and lands on 30.
      painter.drawText(QPointF(line.offsets[i] / unit, 0), line.chars[i].text);
    }
  }
}

// Moves the current position along the escapement by the line's width, as left-aligned text
// with TA_UPDATECP does.
void advanceCurrentPosition(DcState& dc, const Mapping& mapping, double width) {
  if (mapping.scaleX() == 0) return;
  const double angle = qDegreesToRadians(dc.font.escapement / 10.0);
  dc.currentPosition += QPoint(qRound(width * std::cos(angle) / mapping.scaleX()),
                               qRound(-width * std::sin(angle) / mapping.scaleY()));
}

}  // namespace

// For an 800 by 600 target the em cap is 1600 pixels and the budget 30,720,000 square pixels.
TextDrawing::TextDrawing(const QRectF& target)
    : maxEmPixels_(std::max(64.0, 2 * std::max(target.width(), target.height()))),
      glyphBudget_(64 * target.width() * target.height()) {}

void TextDrawing::draw(QPainter& painter, const Mapping& mapping, DcState& dc,
                       const TextRecord& record) {
  const bool updateCp = dc.textAlign & kTaUpdateCp;
  const QPointF origin = mapping.map(updateCp ? dc.currentPosition : record.point);
  const TextFont font = makeFont(dc.font, mapping, maxEmPixels_);
  const double glyphArea = record.text.size() * font.emPixels * font.emPixels * font.stretch;
  const bool glyphs =
      !(record.options & kEtoGlyphIndex) && font.emPixels > 0 && glyphArea <= glyphBudget_;
  // Text that does not fit the budget is not charged, so smaller text later can still be drawn.
  if (glyphs) glyphBudget_ -= glyphArea;

  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // paintLine fills the background itself; in opaque mode drawText would paint one too.
  painter.setBackgroundMode(Qt::TransparentMode);
  if (record.rect) {
    const QRectF rect = mapping.map(*record.rect);
    // Done even when no glyphs are drawn, since a record with empty text can serve just to fill a
    // rectangle.
    if (record.options & kEtoOpaque) painter.fillRect(rect, QColor(dc.bkColor));
    if (record.options & kEtoClipped) painter.setClipRect(rect, Qt::IntersectClip);
  }
  // Stays 0 when the glyphs are left out, so the current position does not move then.
  double width = 0;
  if (glyphs) {
    const QFontMetricsF metrics(font.font);
    const TextLine line = layOut(record, dc.font.charset, metrics, font.scale * font.stretch,
                                 std::abs(mapping.scaleX()));
    paintLine(painter, dc, font, metrics, origin, line);
    width = line.width;
  }
  painter.restore();

  if (updateCp && (dc.textAlign & kTaHorizontalMask) == 0) {
    advanceCurrentPosition(dc, mapping, width);
  }
}

}  // namespace lullet::wmf

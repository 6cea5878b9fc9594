/*
 * Builds small metafiles in memory, byte by byte. Each call adds one finished record to a shared
 * body and returns the writer, so calls can be chained and records are stored in the order of the
 * calls. The headers are made only when the bytes are asked for, because they depend on the length
 * of the body. Values are not checked, which lets tests write files that a reader should refuse.
 * Separate static functions build the packed bitmaps that a STRETCHDIB record carries.
 */
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QVector>
#include <QtEndian>

#include <initializer_list>

namespace lullet::wmf::test {

// Writes small metafiles for the tests: a placeable header framing (0, 0)-(width, height), the
// standard header, the records added, and the end-of-file record.
class WmfWriter {
 public:
  // With the default of 1440 units per inch, one unit is a twip. `objects` goes into the standard
  // header as given and is not compared with the objects that the records create.
  WmfWriter(int width, int height, int unitsPerInch = 1440, int objects = 8)
      : width_(width), height_(height), unitsPerInch_(unitsPerInch), objects_(objects) {}

  // A record whose parameters are 16-bit words, in the order they are stored.
  WmfWriter& record(quint16 function, std::initializer_list<int> words) {
    QByteArray params;
    for (int w : words) appendWord(params, w);
    return raw(function, params);
  }
  WmfWriter& raw(quint16 function, const QByteArray& params) {
    QByteArray r;
    // The size counts words and includes its own two words and the function word. Three bytes of
    // parameters give 3 + 2 = 5 words, with one byte of padding added below to match.
    appendDword(r, static_cast<quint32>(3 + (params.size() + 1) / 2));
    appendWord(r, function);
    r += params;
    if (params.size() % 2) r += '\0';
    body_ += r;
    return *this;
  }

  // The format stores the coordinates in reverse order, so y goes before x here, and bottom and
  // right before top and left in the rectangle records.
  WmfWriter& setWindowOrg(int x, int y) { return record(0x020B, {y, x}); }
  WmfWriter& setWindowExt(int x, int y) { return record(0x020C, {y, x}); }
  WmfWriter& setMapMode(int mode) { return record(0x0103, {mode}); }
  WmfWriter& setBkMode(int mode) { return record(0x0102, {mode}); }
  WmfWriter& setBkColor(QRgb color) { return colorRecord(0x0201, color); }
  WmfWriter& setTextColor(QRgb color) { return colorRecord(0x0209, color); }
  WmfWriter& setTextAlign(int align) { return record(0x012E, {align}); }
  WmfWriter& setPolyFillMode(int mode) { return record(0x0106, {mode}); }
  WmfWriter& saveDc() { return record(0x001E, {}); }
  WmfWriter& restoreDc(int which) { return record(0x0127, {which}); }
  WmfWriter& selectObject(int index) { return record(0x012D, {index}); }
  WmfWriter& deleteObject(int index) { return record(0x01F0, {index}); }
  WmfWriter& createPen(int style, int width, QRgb color) {
    const QVector<int> c = colorVector(color);
    // The pen width is stored as a point whose y is not used, hence the 0 after it. The colour
    // takes the last two words.
    return record(0x02FA, {style, width, 0, c[0], c[1]});
  }
  WmfWriter& createBrush(int style, QRgb color, int hatch = 0) {
    const QVector<int> c = colorVector(color);
    return record(0x02FC, {style, c[0], c[1], hatch});
  }
  WmfWriter& createFont(int height, int escapement, const QByteArray& face, int charset = 0) {
    QByteArray p;
    // Height, width, escapement, orientation and weight. A width of 0 leaves the choice to the
    // font, and the orientation follows the escapement so that glyphs turn along with their
    // baseline.
    for (int w : {height, 0, escapement, escapement, 400}) appendWord(p, w);
    p += '\0';  // italic
    p += '\0';  // underline
    p += '\0';  // strike out
    p += static_cast<char>(charset);
    p += QByteArray(4, '\0');  // precisions, quality, pitch and family
    p += face;
    // The name fills a field of 32 bytes. It should be at most 31 bytes long to keep a terminating
    // zero, and a name over 32 bytes would lengthen the record.
    p += QByteArray(32 - face.size(), '\0');
    return raw(0x02FB, p);
  }
  WmfWriter& rectangle(int left, int top, int right, int bottom) {
    return record(0x041B, {bottom, right, top, left});
  }
  WmfWriter& intersectClipRect(int left, int top, int right, int bottom) {
    return record(0x0416, {bottom, right, top, left});
  }
  WmfWriter& excludeClipRect(int left, int top, int right, int bottom) {
    return record(0x0415, {bottom, right, top, left});
  }
  WmfWriter& polygon(const QVector<QPoint>& points) {
    QByteArray p;
    // The count comes first, then the points with x before y, unlike the reversed order of the
    // rectangle records.
    appendWord(p, static_cast<int>(points.size()));
    for (const QPoint& pt : points) {
      appendWord(p, pt.x());
      appendWord(p, pt.y());
    }
    return raw(0x0324, p);
  }
  WmfWriter& textOut(int x, int y, const QByteArray& text) {
    QByteArray p;
    // The count leaves out the padding byte: three characters are stored as a count of 3 and 4
    // bytes of text. The position follows the text, so a reader has to round the count up to find
    // it.
    appendWord(p, static_cast<int>(text.size()));
    p += text;
    if (text.size() % 2) p += '\0';
    appendWord(p, y);
    appendWord(p, x);
    return raw(0x0521, p);
  }
  // STRETCHDIB of a packed DIB's `source` pixels onto the logical `dest` rectangle, SRCCOPY.
  WmfWriter& stretchDib(const QByteArray& dib, QRect source, QRect dest) {
    QByteArray p;
    appendDword(p, 0x00CC0020);
    // The first 0 says that the colour table holds RGB values. With the raster operation, these
    // nine words make 22 bytes ahead of the bitmap.
    for (int w : {0, source.height(), source.width(), source.y(), source.x(), dest.height(),
                  dest.width(), dest.y(), dest.x()}) {
      appendWord(p, w);
    }
    p += dib;
    return raw(0x0F43, p);
  }

  QByteArray bytes() const {
    QByteArray out;
    QByteArray placeable;
    appendDword(placeable, 0x9AC6CDD7);
    // A handle of 0, then left, top, right, bottom and the units per inch.
    for (int w : {0, 0, 0, width_, height_, unitsPerInch_}) appendWord(placeable, w);
    appendDword(placeable, 0);
    // The checksum is the XOR of the ten words before it. With it the header is 22 bytes long.
    quint16 sum = 0;
    for (int i = 0; i < placeable.size(); i += 2) {
      sum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
    }
    appendWord(placeable, sum);
    out += placeable;

    QByteArray records = body_;
    records += QByteArray::fromHex("030000000000");  // end of file
    appendWord(out, 1);                              // in memory
    appendWord(out, 9);                              // header words
    appendWord(out, 0x0300);                         // version
    // The size is in words and leaves out the placeable header. With no records added it is 9 + 3
    // = 12. The division is exact because raw() pads each record to whole words.
    appendDword(out, static_cast<quint32>(9 + records.size() / 2));
    appendWord(out, objects_);
    appendDword(out, 0);  // largest record, not used by readers
    appendWord(out, 0);
    out += records;
    return out;
  }

  // A packed DIB with a BITMAPINFOHEADER: `palette` as the colour table, `pixels` as stored.
  static QByteArray dib(int width, int height, int bitCount, int compression,
                        const QVector<QRgb>& palette, const QByteArray& pixels) {
    QByteArray d;
    appendDword(d, 40);
    appendDword(d, static_cast<quint32>(width));
    appendDword(d, static_cast<quint32>(height));
    appendWord(d, 1);
    appendWord(d, bitCount);
    appendDword(d, static_cast<quint32>(compression));
    appendDword(d, static_cast<quint32>(pixels.size()));
    appendDword(d, 0);
    appendDword(d, 0);
    appendDword(d, static_cast<quint32>(palette.size()));
    appendDword(d, 0);
    for (QRgb c : palette) {
      d += static_cast<char>(qBlue(c));
      d += static_cast<char>(qGreen(c));
      d += static_cast<char>(qRed(c));
      d += '\0';
    }
    return d + pixels;
  }

  // A packed bottom-up (or top-down) 24-bit DIB. `rows` run top to bottom as seen.
  static QByteArray dib24(const QVector<QVector<QRgb>>& rows, bool topDown = false) {
    // Needs at least one row. The width comes from the first, and the others must be as long, or
    // the data will not match the header.
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    QByteArray dib;
    appendDword(dib, 40);
    appendDword(dib, static_cast<quint32>(width));
    // A negative height marks a bitmap whose first stored row is the top one.
    appendDword(dib, static_cast<quint32>(topDown ? -height : height));
    appendWord(dib, 1);
    appendWord(dib, 24);
    for (int i = 0; i < 6; ++i) appendDword(dib, 0);
    for (int i = 0; i < height; ++i) {
      // Bottom-up storage begins with the last row: of two rows, rows[1] is written before
      // rows[0].
      const QVector<QRgb>& row = rows[topDown ? i : height - 1 - i];
      // Rows are padded to a multiple of 4 bytes, so three pixels take 9 bytes and are stored as
      // 12.
      QByteArray line;
      for (QRgb c : row) {
        line += static_cast<char>(qBlue(c));
        line += static_cast<char>(qGreen(c));
        line += static_cast<char>(qRed(c));
      }
      while (line.size() % 4) line += '\0';
      dib += line;
    }
    return dib;
  }

  static void appendWord(QByteArray& out, int value) {
    // Keeps the low 16 bits, so negative values come out in two's complement: -24 becomes 0xFFE8,
    // stored as E8 FF.
    const auto v = static_cast<quint16>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  static void appendDword(QByteArray& out, quint32 value) {
    appendWord(out, static_cast<int>(value & 0xFFFF));
    appendWord(out, static_cast<int>(value >> 16));
  }

 private:
  static QVector<int> colorVector(QRgb color) {
    // The two words of a stored colour, red and green in the first and blue in the second.
    // 0xFFFF6600 gives 0x66FF and 0, written as the bytes FF 66 00 00. The alpha is dropped.
    return {qRed(color) | (qGreen(color) << 8), qBlue(color)};
  }
  WmfWriter& colorRecord(quint16 function, QRgb color) {
    const QVector<int> c = colorVector(color);
    return record(function, {c[0], c[1]});
  }

  int width_;
  int height_;
  int unitsPerInch_;
  int objects_;
  // The finished records, without the end-of-file record. bytes() works on a copy, so it can be
  // called again after more records are added.
  QByteArray body_;
};

}  // namespace lullet::wmf::test

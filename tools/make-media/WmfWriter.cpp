/*
 * Builds a placeable Windows Metafile in memory. Each drawing call appends one record to
 * `records_`, and finish() closes the list and puts the two headers in front, since they hold
 * totals known only then. Pens and brushes are named by slot numbers, which the create calls
 * return and selectObject() and deleteObject() take.
 */
#include "WmfWriter.h"

#include <algorithm>

namespace media {

namespace {

constexpr quint16 kSetWindowOrg = 0x020B;
constexpr quint16 kSetWindowExt = 0x020C;
constexpr quint16 kCreateBrushIndirect = 0x02FC;
constexpr quint16 kCreatePenIndirect = 0x02FA;
constexpr quint16 kSelectObject = 0x012D;
constexpr quint16 kDeleteObject = 0x01F0;
constexpr quint16 kPolygon = 0x0324;
constexpr quint16 kEllipse = 0x0418;
constexpr quint16 kEof = 0x0000;

constexpr quint16 kPenSolid = 0;
constexpr quint16 kPenNull = 5;
constexpr quint16 kBrushSolid = 0;

void put16(QByteArray& b, quint16 v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& b, quint32 v) {
  put16(b, static_cast<quint16>(v & 0xFFFF));
  put16(b, static_cast<quint16>(v >> 16));
}

// A COLORREF is 0x00BBGGRR, sent as two 16-bit words, low first.
QList<qint16> colorRef(QRgb c) {
  const quint32 ref = static_cast<quint32>(qRed(c)) | (static_cast<quint32>(qGreen(c)) << 8) |
                      (static_cast<quint32>(qBlue(c)) << 16);
  return {static_cast<qint16>(ref & 0xFFFF), static_cast<qint16>(ref >> 16)};
}

// Keeps the low 16 bits, so coordinates must lie within -32768 to 32767 or they wrap round.
qint16 s16(int v) { return static_cast<qint16>(v); }

}  // namespace

WmfWriter::WmfWriter(QRect bounds, int unitsPerInch)
    : bounds_(bounds), unitsPerInch_(unitsPerInch) {}

void WmfWriter::record(quint16 function, const QList<qint16>& params) {
  // The size counts 16-bit words and includes itself: two for the size, one for the function, then
  // the parameters. A brush record with four parameters is 7 words.
  const quint32 words = 3 + static_cast<quint32>(params.size());
  put32(records_, words);
  put16(records_, function);
  for (qint16 p : params) put16(records_, static_cast<quint16>(p));
  maxRecordWords_ = std::max(maxRecordWords_, words);
}

int WmfWriter::takeSlot() {
  // Create records carry no slot number: a player puts each new object into its lowest free slot,
  // so the same choice must be made here. With 0 and 1 taken and 0 then deleted, the next object
  // gets 0 again.
  int slot = static_cast<int>(std::find(slots_.begin(), slots_.end(), false) - slots_.begin());
  if (slot == slots_.size()) slots_.append(false);
  slots_[slot] = true;
  // `slots_` never shrinks, so its size is the most slots in use at once, which the header has to
  // announce.
  maxObjects_ = std::max(maxObjects_, static_cast<int>(slots_.size()));
  return slot;
}

// Parameters are written in the order the records keep them, which for points is y before x.
void WmfWriter::setWindowOrg(QPoint o) { record(kSetWindowOrg, {s16(o.y()), s16(o.x())}); }

void WmfWriter::setWindowExt(QSize e) { record(kSetWindowExt, {s16(e.height()), s16(e.width())}); }

int WmfWriter::createSolidBrush(QRgb colour) {
  const QList<qint16> c = colorRef(colour);
  record(kCreateBrushIndirect, {s16(kBrushSolid), c[0], c[1], 0});
  return takeSlot();
}

int WmfWriter::createPenRecord(quint16 style, QRgb colour, int width) {
  const QList<qint16> c = colorRef(colour);
  // The width is stored as a point, whose second half is the 0 after it.
  record(kCreatePenIndirect, {s16(style), s16(width), 0, c[0], c[1]});
  return takeSlot();
}

int WmfWriter::createPen(QRgb colour, int width) {
  return createPenRecord(kPenSolid, colour, width);
}

int WmfWriter::createNullPen() { return createPenRecord(kPenNull, qRgb(0, 0, 0), 0); }

void WmfWriter::selectObject(int slot) { record(kSelectObject, {s16(slot)}); }

void WmfWriter::deleteObject(int slot) {
  record(kDeleteObject, {s16(slot)});
  // Freed together with the record, so that the next create call reuses the slot just as the
  // player will.
  slots_[slot] = false;
}

void WmfWriter::polygon(const QList<QPoint>& points) {
  // The count comes first and the points follow x before y, unlike the window records. A triangle
  // gives 1 + 6 = 7 parameters.
  QList<qint16> params{s16(static_cast<int>(points.size()))};
  for (const QPoint& p : points) params << s16(p.x()) << s16(p.y());
  record(kPolygon, params);
}

void WmfWriter::ellipse(QRect box) {
  // Bottom, right, top, left; the right and bottom edges are exclusive.
  record(kEllipse,
         {s16(box.y() + box.height()), s16(box.x() + box.width()), s16(box.y()), s16(box.x())});
}

QByteArray WmfWriter::finish() {
  // The closing record must go in before the sizes below are read. It also changes `records_`, so
  // finish() is called once, after all drawing.
  record(kEof, {});

  QByteArray placeable;
  put32(placeable, 0x9AC6CDD7);
  put16(placeable, 0);  // handle, always 0 in a file
  put16(placeable, static_cast<quint16>(s16(bounds_.left())));
  put16(placeable, static_cast<quint16>(s16(bounds_.top())));
  // Left plus width, because QRect::right() is one less: a frame 29160 wide from 0 ends at 29160,
  // not 29159.
  put16(placeable, static_cast<quint16>(s16(bounds_.left() + bounds_.width())));
  put16(placeable, static_cast<quint16>(s16(bounds_.top() + bounds_.height())));
  put16(placeable, static_cast<quint16>(unitsPerInch_));
  put32(placeable, 0);
  // The checksum is the XOR of the ten 16-bit words before it.
  quint16 checksum = 0;
  for (int i = 0; i < 20; i += 2) {
    checksum ^= static_cast<quint16>(static_cast<uchar>(placeable[i]) |
                                     (static_cast<uchar>(placeable[i + 1]) << 8));
  }
  put16(placeable, checksum);

  constexpr quint32 kHeaderWords = 9;
  QByteArray header;
  put16(header, 1);  // in memory, not on disk
  put16(header, kHeaderWords);
  put16(header, 0x0300);
  // Bytes halved into words, for this header and the records; the placeable header in front is not
  // counted.
  put32(header, kHeaderWords + static_cast<quint32>(records_.size() / 2));
  put16(header, static_cast<quint16>(maxObjects_));
  put32(header, maxRecordWords_);
  put16(header, 0);
  return placeable + header + records_;
}

}  // namespace media

#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

namespace media {

// Builds a Windows Metafile with a placeable header, one record at a time. Objects take the
// lowest free slot of the handle table, as a player hands them out.
class WmfWriter {
 public:
  // `bounds` in metafile units, `unitsPerInch` of them to the inch.
  WmfWriter(QRect bounds, int unitsPerInch);

  void setWindowOrg(QPoint origin);
  void setWindowExt(QSize extent);
  int createSolidBrush(QRgb colour);
  int createPen(QRgb colour, int width);  // a solid pen
  int createNullPen();
  void selectObject(int slot);
  void deleteObject(int slot);
  void polygon(const QList<QPoint>& points);
  void ellipse(QRect box);

  // The whole file: the placeable header, the metafile header and the records, ended by EOF.
  QByteArray finish();

 private:
  void record(quint16 function, const QList<qint16>& params);
  int takeSlot();
  int createPenRecord(quint16 style, QRgb colour, int width);

  QRect bounds_;
  int unitsPerInch_;
  QByteArray records_;
  quint32 maxRecordWords_ = 0;
  QList<bool> slots_;
  int maxObjects_ = 0;
};

}  // namespace media

#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace lullet::wmf {

// Little-endian reads that never leave their byte range. A read past the end yields zero and marks
// the reader failed, so a decoder can read a whole structure and check ok() once at the end.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

  quint8 u8();
  quint16 u16();
  qint16 i16() { return static_cast<qint16>(u16()); }
  quint32 u32();
  qint32 i32() { return static_cast<qint32>(u32()); }
  // The next `count` bytes, or an empty view (and failure) when fewer are left.
  QByteArrayView take(qsizetype count);
  void skip(qsizetype count) { take(count); }

  bool ok() const { return ok_; }
  qsizetype position() const { return pos_; }
  qsizetype remaining() const { return bytes_.size() - pos_; }
  QByteArrayView rest() const { return bytes_.sliced(pos_); }

 private:
  bool has(qsizetype count);

  QByteArrayView bytes_;
  qsizetype pos_ = 0;
  bool ok_ = true;
};

}  // namespace lullet::wmf

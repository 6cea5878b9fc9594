/*
 * Every read passes has() before touching a byte, and a failure sticks: after one short read all
 * later ones fail too, even those that would fit.
 */
#include "wmf/ByteReader.h"

namespace lullet::wmf {

bool ByteReader::has(qsizetype count) {
  if (!ok_ || count < 0 || count > remaining()) {
    ok_ = false;
    return false;
  }
  return true;
}

quint8 ByteReader::u8() {
  if (!has(1)) return 0;
  return static_cast<quint8>(bytes_[pos_++]);
}

quint16 ByteReader::u16() {
  if (!has(2)) return 0;
  const auto lo = static_cast<quint8>(bytes_[pos_]);
  const auto hi = static_cast<quint8>(bytes_[pos_ + 1]);
  pos_ += 2;
  return static_cast<quint16>(lo | (hi << 8));
}

// Low word first: bytes 78 56 34 12 give 0x5678, then 0x1234, joined as 0x12345678.
quint32 ByteReader::u32() {
  if (!has(4)) return 0;
  const quint32 lo = u16();
  const quint32 hi = u16();
  return lo | (hi << 16);
}

QByteArrayView ByteReader::take(qsizetype count) {
  if (!has(count)) return {};
  const QByteArrayView part = bytes_.sliced(pos_, count);
  pos_ += count;
  return part;
}

}  // namespace lullet::wmf

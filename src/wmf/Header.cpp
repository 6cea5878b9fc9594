/*
 * Walks the front of the byte array field by field, lets the first four bytes decide whether a
 * placeable header comes before the standard one, and accepts only the type, header length and
 * version values tested here. The reader's state is checked once after each block of reads, and a
 * refusal hands back nullopt with a reason.
 */
#include "wmf/Header.h"

#include "wmf/ByteReader.h"

namespace lullet::wmf {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderWords = 9;
constexpr int kMemoryMetafile = 1;
constexpr int kDiskMetafile = 2;

std::optional<Header> refuse(QString* why, const char* reason) {
  if (why) *why = QString::fromLatin1(reason);
  return std::nullopt;
}

}  // namespace

std::optional<Header> readHeader(QByteArrayView bytes, QString* why) {
  if (bytes.isEmpty()) return refuse(why, "empty file");
  ByteReader r(bytes);
  Header header;
  if (r.u32() == kPlaceableKey) {
    PlaceableHeader p;
    r.u16();  // handle, always zero on disk
    p.left = r.i16();
    p.top = r.i16();
    p.right = r.i16();
    p.bottom = r.i16();
    p.unitsPerInch = r.u16();
    r.u32();  // reserved
    r.u16();  // checksum
    if (!r.ok()) return refuse(why, "truncated placeable header");
    header.placeable = p;
  } else {
    // The four bytes just read belong to the standard header, so reading starts again at byte 0.
    r = ByteReader(bytes);
  }
  const int type = r.u16();
  const int headerWords = r.u16();
  const int version = r.u16();
  r.u32();  // file size in words; writers disagree whether the placeable header counts
  header.objectCount = r.u16();
  r.u32();  // largest record
  r.u16();  // unused
  if (!r.ok()) return refuse(why, "truncated header");
  if ((type != kMemoryMetafile && type != kDiskMetafile) || headerWords != kHeaderWords ||
      (version != 0x0100 && version != 0x0300)) {
    return refuse(why, "not a Windows metafile");
  }
  // The first record follows at byte 22 + 18 = 40, or at byte 18 without the placeable header.
  header.recordsOffset = (header.placeable ? kPlaceableSize : 0) + kHeaderWords * 2;
  return header;
}

}  // namespace lullet::wmf

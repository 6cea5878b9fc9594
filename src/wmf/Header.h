#pragma once

#include <QByteArrayView>
#include <QRect>
#include <QString>

#include <optional>

namespace lullet::wmf {

// The optional 22-byte placeable header that Aldus introduced: the picture's frame in metafile
// units and how many of those units make an inch.
struct PlaceableHeader {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int unitsPerInch = 0;
};

struct Header {
  std::optional<PlaceableHeader> placeable;
  int objectCount = 0;          // size of the GDI object table
  qsizetype recordsOffset = 0;  // where the first record starts
};

// Reads the placeable header (when present) and the standard 18-byte header. The placeable
// header's checksum is not enforced: writers get it wrong and the frame is checked instead.
std::optional<Header> readHeader(QByteArrayView bytes, QString* why);

}  // namespace lullet::wmf

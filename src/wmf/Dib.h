#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

namespace lullet::wmf {

// No bitmap may make us allocate more than this many pixels (a 64-megapixel image is 256 MB).
inline constexpr qint64 kMaxBitmapPixels = 64LL * 1024 * 1024;

// What a packed device-independent bitmap (header, colour table, pixels) claims to be.
struct DibInfo {
  int width = 0;
  int height = 0;  // always positive; see topDown
  bool topDown = false;
  int bitCount = 0;
  quint32 compression = 0;
};

// Checks a packed DIB without decoding it: header, colour table and enough pixel data for
// uncompressed rows, at most kMaxBitmapPixels. `colorUsage` is DIB_RGB_COLORS or DIB_PAL_COLORS.
std::optional<DibInfo> inspectDib(QByteArrayView dib, int colorUsage, QString* why = nullptr);

// Decodes a packed DIB: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, bit fields, RLE8,
// RLE4, and embedded JPEG or PNG. Rows come out top-down. A null image when it is not decodable.
// Pixels an RLE bitmap skips stay transparent.
QImage decodeDib(QByteArrayView dib, int colorUsage);

}  // namespace lullet::wmf

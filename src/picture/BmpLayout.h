#pragma once

#include <QRgb>
#include <QtGlobal>

#include <array>
#include <optional>

class QIODevice;

namespace lullet {

// Where a BMP file keeps its pixels and how to read them, from its headers: the kinds of BMP
// whose pixels we can read row by row, and show exactly as Qt's own reader does.
struct BmpLayout {
  enum class Coding { Plain, Rle8, Rle4 };
  // One colour channel of a 16- or 32-bit pixel: at most 8 bits wide, widened as Qt widens it
  // (shifted up, low bits 0).
  struct Channel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;
    int of(quint32 pixel) const {
      return bits == 0 ? 0 : static_cast<int>(((pixel & mask) >> shift) << (8 - bits));
    }
  };

  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  Coding coding = Coding::Plain;
  qint64 pixelOffset = 0;
  qint64 rowBytes = 0;  // a plain row, padded to 4 bytes
  // Every index has a colour: those past the file's palette show as Qt shows them.
  std::array<QRgb, 256> palette{};
  Channel red, green, blue, alpha;
  bool hasAlpha = false;

  QRgb maskedPixel(quint32 pixel) const {
    return qRgba(red.of(pixel), green.of(pixel), blue.of(pixel), hasAlpha ? alpha.of(pixel) : 255);
  }
};

// The layout of the BMP file in `device`; nullopt when it is not a BMP or a kind we do not read
// ourselves (OS/2 2 headers, JPEG or PNG inside, masks wider than 8 bits, a palette overlapping
// the pixels...), left to Qt's reader.
std::optional<BmpLayout> readBmpLayout(QIODevice& device);

}  // namespace lullet

#include "picture/BmpRegionDecoder.h"

#include "picture/BmpLayout.h"
#include "picture/BmpRleRows.h"

#include <QIODevice>

#include <vector>

namespace lullet {

namespace {

// Pixels [first, first + count) of a plain row from its bytes, which start at the byte holding
// pixel `first`.
void unpackRow(const BmpLayout& layout, const quint8* bytes, int first, int count, QRgb* out) {
  const int bpp = layout.bitsPerPixel;
  switch (bpp) {
    case 1:
    case 4:
    case 8: {
      const qint64 firstBit = static_cast<qint64>(first) * bpp / 8 * 8;
      const int mask = (1 << bpp) - 1;
      for (int i = 0; i < count; ++i) {
        const qint64 bit = static_cast<qint64>(first + i) * bpp - firstBit;
        const int index = (bytes[bit / 8] >> (8 - bpp - bit % 8)) & mask;
        out[i] = layout.palette[static_cast<size_t>(index)];
      }
      break;
    }
    case 16:
      for (int i = 0; i < count; ++i) {
        const quint8* p = bytes + static_cast<ptrdiff_t>(i) * 2;
        out[i] = layout.maskedPixel(static_cast<quint32>(p[0] | (p[1] << 8)));
      }
      break;
    case 24:
      for (int i = 0; i < count; ++i) {
        const quint8* p = bytes + static_cast<ptrdiff_t>(i) * 3;
        out[i] = qRgb(p[2], p[1], p[0]);
      }
      break;
    case 32:
      for (int i = 0; i < count; ++i) {
        const quint8* p = bytes + static_cast<ptrdiff_t>(i) * 4;
        out[i] = layout.maskedPixel(static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) |
                                    (static_cast<quint32>(p[2]) << 16) |
                                    (static_cast<quint32>(p[3]) << 24));
      }
      break;
    default:
      break;
  }
}

// Uncompressed rows: each one the sink wants is read on its own, only across its columns, in the
// order the file keeps them.
void readPlainRows(QIODevice& device, const BmpLayout& layout, RowSink& sink) {
  const int first = sink.firstColumn();
  const int count = sink.columns();
  const int bpp = layout.bitsPerPixel;
  const qint64 startByte = static_cast<qint64>(first) * bpp / 8;
  const qint64 endByte = (static_cast<qint64>(first + count) * bpp + 7) / 8;
  std::vector<quint8> bytes(static_cast<size_t>(endByte - startByte));
  std::vector<QRgb> pixels(static_cast<size_t>(count));
  for (int stored = 0; stored < layout.height; ++stored) {
    const int y = layout.topDown ? stored : layout.height - 1 - stored;
    if (!sink.wantsRow(y)) continue;
    const qint64 at = layout.pixelOffset + stored * layout.rowBytes + startByte;
    const auto size = static_cast<qint64>(bytes.size());
    if (at + size <= device.size() && device.seek(at) &&
        device.read(reinterpret_cast<char*>(bytes.data()), size) == size) {
      unpackRow(layout, bytes.data(), first, count, pixels.data());
    } else {
      std::fill(pixels.begin(), pixels.end(), 0u);
    }
    sink.putRow(y, pixels.data());
  }
}

}  // namespace

std::optional<QImage> decodeBmpRegion(QIODevice& device, const RegionRequest& request) {
  const std::optional<BmpLayout> layout = readBmpLayout(device);
  if (!layout || QSize(layout->width, layout->height) != request.natural) return std::nullopt;
  // Qt's reader scales a 1-bit picture by taking the nearest pixels; it holds one whole in an
  // eighth of the memory of the scaled result's rows anyway, so it is left to it.
  if (layout->bitsPerPixel == 1 && request.scaledTo.isValid()) return std::nullopt;
  const std::unique_ptr<RowSink> sink = makeRowSink(
      request, layout->hasAlpha, layout->topDown ? RowOrder::TopDown : RowOrder::BottomUp);
  if (sink == nullptr) return std::nullopt;
  if (layout->coding == BmpLayout::Coding::Plain) {
    readPlainRows(device, *layout, *sink);
  } else {
    readRleRows(device, *layout, *sink);
  }
  return sink->take();
}

}  // namespace lullet

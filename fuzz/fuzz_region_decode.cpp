// Our BMP and GIF region decoders on any file, whatever Qt's reader makes of its header: the
// first byte picks what is asked (the whole picture, a clip or a scaled size, from the next four
// bytes), the rest is the file, at the size its own header claims. A decode gives nothing (left
// to Qt's reader) or an image of the size asked, in bounded time and memory.
#include "FuzzSupport.h"
#include "picture/RegionDecoder.h"

#include <QBuffer>

#include <cstdlib>

namespace {

int u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
int s32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (std::uint32_t(p[1]) << 8) |
                                   (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

// The size the file's header claims, or an empty size.
QSize claimedSize(const std::uint8_t* file, std::size_t size) {
  if (size >= 10 && file[0] == 'G') return QSize(u16(file + 6), u16(file + 8));
  if (size >= 26 && file[0] == 'B') {
    if (file[14] == 12) return QSize(u16(file + 18), u16(file + 20));
    const int height = s32(file + 22);
    return QSize(s32(file + 18), height < 0 && height > -65536 ? -height : height);
  }
  return QSize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lullet::fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const QSize natural = claimedSize(data + 5, size - 5);
  // Decoding a scaled picture reads every row; larger ones only take longer.
  if (natural.isEmpty() || static_cast<qint64>(natural.width()) * natural.height() > (1 << 22)) {
    return 0;
  }
  lullet::RegionRequest request;
  request.natural = natural;
  const int a = 1 + data[1] % 64;
  const int b = 1 + data[2] % 64;
  switch (data[0] % 3) {
    case 0:
      if (natural.width() > 256 || natural.height() > 256) return 0;
      break;
    case 1: {
      const int x = data[3] * (natural.width() - 1) / 255;
      const int y = data[4] * (natural.height() - 1) / 255;
      request.clip =
          QRect(x, y, std::min(a, natural.width() - x), std::min(b, natural.height() - y));
      break;
    }
    default:
      request.scaledTo = QSize(std::min(a, natural.width()), std::min(b, natural.height()));
      break;
  }
  QBuffer device;
  device.setData(lullet::fuzz::bytesOf(data + 5, size - 5));
  device.open(QIODevice::ReadOnly);
  const std::optional<QImage> image = lullet::decodeRegion(device, request);
  if (!image || image->isNull()) return 0;
  const QSize expected = request.scaledTo.isValid() ? request.scaledTo
                         : request.clip.isValid()   ? request.clip.size()
                                                    : natural;
  if (image->size() != expected) std::abort();
  return 0;
}

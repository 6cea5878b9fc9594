/*
 * Picks the decoder from the file's first bytes, not its name. Any other start, or fewer than
 * three bytes, gives nullopt, and so does a failed seek.
 */
#include "picture/RegionDecoder.h"

#include "picture/BmpRegionDecoder.h"
#include "picture/GifRegionDecoder.h"

#include <QIODevice>

namespace lullet {

std::optional<QImage> decodeRegion(QIODevice& device, const RegionRequest& request) {
  char magic[3] = {};
  if (!device.seek(0) || device.read(magic, 3) != 3) return std::nullopt;
  if (magic[0] == 'B' && magic[1] == 'M') return decodeBmpRegion(device, request);
  if (magic[0] == 'G' && magic[1] == 'I' && magic[2] == 'F')
    return decodeGifRegion(device, request);
  return std::nullopt;
}

}  // namespace lullet

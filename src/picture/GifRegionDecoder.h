#pragma once

#include "picture/RowSink.h"

#include <QImage>

#include <optional>

class QIODevice;

namespace lullet {

// Decodes the region of a GIF file's first frame that `request` asks for, as Qt's reader shows it:
// the frame on its logical screen, the rest of the screen in the background colour (transparent
// when the frame has a transparent index), pixels the data does not reach black or transparent.
// The indices are decoded as they come and only the wanted rows kept. Nullopt for a file that is
// not a GIF of a kind we read (no colour table, no frame, an unusual code size) or whose screen is
// not `request.natural`.
std::optional<QImage> decodeGifRegion(QIODevice& device, const RegionRequest& request);

}  // namespace lullet

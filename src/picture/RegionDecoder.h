#pragma once

#include "picture/RowSink.h"

#include <QImage>

#include <optional>

class QIODevice;

namespace lullet {

// Decodes `request` of the picture in `device` without ever holding the whole picture: BMP and
// GIF files of the kinds we read, which Qt's reader can neither clip nor scale as it decodes.
// Nullopt for anything else, left to Qt's reader; a null image when memory for the result could
// not be had.
std::optional<QImage> decodeRegion(QIODevice& device, const RegionRequest& request);

}  // namespace lullet

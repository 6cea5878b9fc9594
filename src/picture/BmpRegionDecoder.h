#pragma once

#include "picture/RowSink.h"

#include <QImage>

#include <optional>

class QIODevice;

namespace lullet {

// Decodes the region of a BMP file that `request` asks for, reading only the rows (and,
// uncompressed, only the bytes) it needs. Rows past the end of the file show black. Nullopt for a
// file that is not a BMP of a kind we read (see readBmpLayout) or whose size is not
// `request.natural`, and for a 1-bit picture scaled.
std::optional<QImage> decodeBmpRegion(QIODevice& device, const RegionRequest& request);

}  // namespace lullet

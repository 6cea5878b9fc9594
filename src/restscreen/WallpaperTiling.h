#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace lullet {

// Covers a window of `window` pixels with copies of `tile` at its own size: rows from the top,
// tiles from the left, touching, the last row and column cut by the window's edge. Only the
// tiles that meet `exposed` (the region being repainted) are drawn; what shows is the same as
// drawing them all. A null or empty tile draws nothing. Returns the number of tiles drawn.
int TileWallpaper(QPainter& painter, const QSize& window, const QImage& tile, const QRect& exposed);

}  // namespace lullet

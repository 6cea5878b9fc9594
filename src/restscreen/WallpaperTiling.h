#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace lullet {

// Covers a window of `window` (the painter's logical pixels) with copies of `tile`, one tile
// pixel to one device pixel: rows from the top, tiles from the left, touching, the last row and
// column cut by the window's edge. Tiles are placed in device pixels, so a fractional scale
// factor leaves no seam or overlap between them. Only the tiles that meet `exposed` (the region
// being repainted, logical) are drawn; what shows is the same as drawing them all. A null or
// empty tile draws nothing. Returns the number of tiles drawn.
int TileWallpaper(QPainter& painter, const QSize& window, const QImage& tile, const QRect& exposed);

}  // namespace lullet

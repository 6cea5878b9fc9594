#include "restscreen/WallpaperTiling.h"

#include <QPainter>

#include <algorithm>

namespace lullet {

int TileWallpaper(QPainter& painter, const QSize& window, const QImage& tile,
                  const QRect& exposed) {
  if (tile.isNull() || tile.width() < 1 || tile.height() < 1) return 0;
  const QRect area = exposed.intersected(QRect(QPoint(0, 0), window));
  if (area.isEmpty()) return 0;
  // Plain ints: a 4K or ultrawide window is counted in full, unlike 16-bit twip counters.
  const int firstColumn = area.left() / tile.width();
  const int lastColumn = area.right() / tile.width();
  const int firstRow = area.top() / tile.height();
  const int lastRow = area.bottom() / tile.height();
  int drawn = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      painter.drawImage(QPoint(column * tile.width(), row * tile.height()), tile);
      ++drawn;
    }
  }
  return drawn;
}

}  // namespace lullet

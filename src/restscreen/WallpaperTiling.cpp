/*
 * Repeats a picture across a window, drawing only the copies that meet the repainted area. Window
 * and exposed area are first brought into one pixel grid, then clipped against each other, and the
 * clipped edges become the tile rows and columns to loop over.
 */
#include "restscreen/WallpaperTiling.h"

#include "picture/DevicePixelPainting.h"

#include <QPainter>

namespace lullet {

namespace {

int floorDiv(int value, int step) {
  // Rounds down where plain division rounds towards zero: -1 with step 4 gives -1, not 0.
  return value >= 0 ? value / step : -((-value + step - 1) / step);
}

}  // namespace

int TileWallpaper(QPainter& painter, const QSize& window, const QImage& tile,
                  const QRect& exposed) {
  if (tile.isNull() || tile.width() < 1 || tile.height() < 1) return 0;
  DevicePixelPainting device(painter);
  // Counted in its own pixels, whatever ratio it was tagged with.
  QImage untagged;
  if (tile.devicePixelRatio() != 1.0) {
    untagged = tile;
    // Changing the ratio detaches the copy, so the caller's image keeps its own.
    untagged.setDevicePixelRatio(1.0);
  }
  const QImage& pixels = untagged.isNull() ? tile : untagged;
  const QRect windowPixels = device.active() ? device.toDevice(QRectF(QPointF(0, 0), window))
                                             : QRect(QPoint(0, 0), window);
  const QRect exposedPixels = device.active() ? device.touchedBy(QRectF(exposed)) : exposed;
  const QRect area = exposedPixels.intersected(windowPixels);
  if (area.isEmpty()) return 0;
  const QPoint origin = windowPixels.topLeft();
  // Plain ints: a 4K or ultrawide window is counted in full, unlike 16-bit twip counters.
  const int firstColumn = floorDiv(area.left() - origin.x(), pixels.width());
  // QRect's right() is the last pixel inside, so with 100-pixel tiles an area 200 wide from the
  // origin ends at 199, column 1, and the loops include their last index.
  const int lastColumn = floorDiv(area.right() - origin.x(), pixels.width());
  const int firstRow = floorDiv(area.top() - origin.y(), pixels.height());
  const int lastRow = floorDiv(area.bottom() - origin.y(), pixels.height());
  int drawn = 0;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      painter.drawImage(origin + QPoint(column * pixels.width(), row * pixels.height()), pixels);
      ++drawn;
    }
  }
  return drawn;
}

}  // namespace lullet

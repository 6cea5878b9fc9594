// The tiled wallpaper, compared pixel by pixel with what tiling must give.
#include "restscreen/WallpaperTiling.h"

#include <QPainter>
#include <QtTest>

using namespace lullet;

namespace {

// A tile whose every pixel is different, so a shifted, missing or overlapping tile shows.
QImage uniqueTile(int width, int height) {
  QImage tile(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) tile.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
  }
  return tile;
}

QImage tiled(const QSize& window, const QImage& tile, const QRect& exposed, int* drawn = nullptr) {
  QImage canvas(window, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  const int count = TileWallpaper(painter, window, tile, exposed);
  if (drawn) *drawn = count;
  return canvas;
}

}  // namespace

class WallpaperTilingTest : public QObject {
  Q_OBJECT

 private slots:
  void coversTheWindowExactly_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("tileSize");
    QTest::newRow("1280x1024, 97x61") << QSize(1280, 1024) << QSize(97, 61);
    QTest::newRow("3840x2160, 96x96") << QSize(3840, 2160) << QSize(96, 96);
    QTest::newRow("3840x2160, 250x173") << QSize(3840, 2160) << QSize(250, 173);
    QTest::newRow("tile larger than window") << QSize(1280, 1024) << QSize(1500, 1100);
    // Exactly ten tiles each way, then one pixel more: the last column and row must end at the
    // window's edge, neither a tile short nor one past it.
    QTest::newRow("970x610, 97x61, whole tiles") << QSize(970, 610) << QSize(97, 61);
    QTest::newRow("971x611, 97x61, one pixel over") << QSize(971, 611) << QSize(97, 61);
  }
  void coversTheWindowExactly() {
    QFETCH(QSize, window);
    QFETCH(QSize, tileSize);
    const QImage tile = uniqueTile(tileSize.width(), tileSize.height());
    int drawn = 0;
    const QImage canvas = tiled(window, tile, QRect(QPoint(0, 0), window), &drawn);
    const int columns = (window.width() + tileSize.width() - 1) / tileSize.width();
    const int rows = (window.height() + tileSize.height() - 1) / tileSize.height();
    QCOMPARE(drawn, columns * rows);  // only tiles that can be seen
    for (int y = 0; y < window.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      const auto* source = reinterpret_cast<const QRgb*>(tile.constScanLine(y % tileSize.height()));
      for (int x = 0; x < window.width(); ++x) {
        if (line[x] != source[x % tileSize.width()]) {
          QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is wrong").arg(x).arg(y)));
        }
      }
    }
  }

  void repaintOfAPartDrawsOnlyThere() {
    const QSize window(1280, 1024);
    const QImage tile = uniqueTile(96, 96);
    int drawn = 0;
    const QRect exposed(500, 300, 100, 50);
    const QImage part = tiled(window, tile, exposed, &drawn);
    QCOMPARE(drawn, 2);  // columns 5 and 6 of row 3
    const QImage whole = tiled(window, tile, QRect(QPoint(0, 0), window));
    QCOMPARE(part.copy(exposed), whole.copy(exposed));
  }

  void emptyTileDrawsNothing() {
    const QSize window(200, 100);
    int drawn = -1;
    const QImage canvas = tiled(window, QImage(), QRect(QPoint(0, 0), window), &drawn);
    QCOMPARE(drawn, 0);
    QCOMPARE(canvas.pixel(10, 10), qRgb(0, 0, 0));
  }
};

QTEST_MAIN(WallpaperTilingTest)
#include "WallpaperTilingTest.moc"

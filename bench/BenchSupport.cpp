/*
 * Makes the benchmarks' input pictures on first request and hands out their paths; function-local
 * statics keep later calls from encoding again, and a failed save aborts the run.
 */
#include "BenchSupport.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>

namespace lullet::bench {

namespace {

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  if (!dir.isValid()) std::abort();
  return dir;
}

}  // namespace

QString scratchFolder() { return scratch().path(); }

QString photoJpeg() {
  static const QString path = [] {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    // The fixed seed repeats the same grain from run to run, so timings compare like with like.
    std::mt19937 grain(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < photo.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x) {
        const int n = noise(grain);
        // Noise can leave the range, as -12 at x = 0; qRgb keeps only the low 8 bits, so unclamped
        // it would wrap to 244.
        line[x] = qRgb(qBound(0, x * 255 / 6000 + n, 255), qBound(0, y * 255 / 4000 + n, 255),
                       qBound(0, ((x / 40 + y / 40) % 2) * 120 + 60 + n, 255));
      }
    }
    QString file = scratch().filePath(QStringLiteral("photo.jpg"));
    if (!photo.save(file, "JPG", 90)) std::abort();
    return file;
  }();
  return path;
}

QString tileBmp() {
  static const QString path = [] {
    QImage tile(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y) {
      // Needs no clamp: at x = y = 95 the values peak at 185 and 187.
      for (int x = 0; x < 96; ++x) tile.setPixel(x, y, qRgb(90 + x, 140 + y / 2, 200));
    }
    QString file = scratch().filePath(QStringLiteral("tile.bmp"));
    if (!tile.save(file, "BMP")) std::abort();
    return file;
  }();
  return path;
}

QString wmfFixtureFolder() { return QStringLiteral(LULLET_WMF_FIXTURES); }

}  // namespace lullet::bench

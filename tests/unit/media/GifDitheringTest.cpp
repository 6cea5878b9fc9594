// Reducing a picture to a GIF's 256 colours: colours it has exactly stay exact, and a gradient
// of far more colours keeps its local shades instead of breaking into bands.
#include "GifWriter.h"

#include <QImage>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The largest difference, over every `block` x `block` square and channel, between the mean
// shades of `a` and `b`; the squares on the pictures' edges are left out, since a gradient's
// extremes lie beyond every palette colour (each one the mean of the colours it stands for), so no
// mix of them can match those.
double worstBlockMean(const QImage& a, const QImage& b, int block) {
  double worst = 0;
  for (int top = block; top + 2 * block <= a.height(); top += block) {
    for (int left = block; left + 2 * block <= a.width(); left += block) {
      double sum[3] = {0, 0, 0};
      for (int y = top; y < top + block; ++y) {
        for (int x = left; x < left + block; ++x) {
          const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
          sum[0] += qRed(p) - qRed(q);
          sum[1] += qGreen(p) - qGreen(q);
          sum[2] += qBlue(p) - qBlue(q);
        }
      }
      for (const double s : sum) worst = std::max(worst, std::abs(s) / (block * block));
    }
  }
  return worst;
}

QImage decoded(const QByteArray& gif) {
  return QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class GifDitheringTest : public QObject {
  Q_OBJECT

 private slots:
  void fewColoursStayExact() {
    QImage image(97, 61, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(0x22, 0x27, 0x55), qRgb(0xf0, 0xa9, 0x70), qRgb(1, 2, 3),
                            qRgb(255, 255, 254)};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colours[(x / 7 + y / 5) % 4]);
    }
    QCOMPARE(decoded(media::GifFromImage(image)), image);
  }

  void gradientsShowNoBands_data() {
    QTest::addColumn<QImage>("image");
    // Each far beyond 256 colours: a palette of 256 leaves steps of several shades between them.
    QImage across(768, 256, QImage::Format_RGB32);
    QImage sky(256, 1024, QImage::Format_RGB32);
    for (int y = 0; y < across.height(); ++y) {
      for (int x = 0; x < across.width(); ++x) {
        across.setPixel(x, y, qRgb(x / 3, y, 255 - (x + y) / 4));
      }
    }
    for (int y = 0; y < sky.height(); ++y) {
      for (int x = 0; x < sky.width(); ++x) {
        const double t = y / 1023.0;
        sky.setPixel(x, y,
                     qRgb(static_cast<int>(30 + 210 * t), static_cast<int>(35 + 130 * t * t),
                          static_cast<int>(85 + 40 * std::sin(3 * t) + x / 32)));
      }
    }
    QTest::newRow("two-way gradient") << across;
    QTest::newRow("dusk sky") << sky;
  }

  void gradientsShowNoBands() {
    QFETCH(QImage, image);
    const QImage gif = decoded(media::GifFromImage(image));
    QCOMPARE(gif.size(), image.size());
    QSet<QRgb> used;
    for (int y = 0; y < gif.height(); ++y) {
      for (int x = 0; x < gif.width(); ++x) used.insert(gif.pixel(x, y));
    }
    QVERIFY(used.size() <= 256);
    // Every 16x16 square averages out to the shades it was drawn in, give or take a shade and a
    // half; a band would hold one colour where the gradient goes on changing.
    const double worst = worstBlockMean(gif, image, 16);
    QVERIFY2(worst <= 1.5, qPrintable(QString::number(worst)));
  }
};

QTEST_MAIN(GifDitheringTest)
#include "GifDitheringTest.moc"

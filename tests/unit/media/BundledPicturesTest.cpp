// The bundled rest pictures: the centred ones cover common monitors whole, and the tile meets
// itself without a seam.
#include "MediaFiles.h"
#include "picture/Picture.h"
#include "picture/ScreenPixels.h"
#include "support/TempAppFolder.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace lullet;

namespace {

constexpr QRgb kGround = 0xFFFF00FF;  // a colour none of the pictures has

// The mean difference, over the three channels, between line `a` and line `b` of `image`: its
// columns, or with `rows` its rows.
double lineDifference(const QImage& image, bool rows, int a, int b) {
  const int length = rows ? image.width() : image.height();
  double sum = 0;
  for (int i = 0; i < length; ++i) {
    const QRgb p = rows ? image.pixel(i, a) : image.pixel(a, i);
    const QRgb q = rows ? image.pixel(i, b) : image.pixel(b, i);
    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
           std::abs(qBlue(p) - qBlue(q));
  }
  return sum / (3.0 * length);
}

// Pixels of `image` on its four edges that still show the ground.
int groundOnEdges(const QImage& image) {
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    count += image.pixel(x, 0) == kGround;
    count += image.pixel(x, image.height() - 1) == kGround;
  }
  for (int y = 0; y < image.height(); ++y) {
    count += image.pixel(0, y) == kGround;
    count += image.pixel(image.width() - 1, y) == kGround;
  }
  return count;
}

}  // namespace

class BundledPicturesTest : public QObject {
  Q_OBJECT

 private:
  test::TempAppFolder folder_;

 private slots:
  void initTestCase() { QVERIFY(media::WriteMediaFiles(folder_.path())); }

  void centredPictureCoversTheScreen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("screen");
    for (const char* name : {"Lullet Meadow.jpg", "Lullet Dusk.gif"}) {
      for (const QSize screen :
           {QSize(1920, 1080), QSize(1920, 1200), QSize(2560, 1440), QSize(1280, 1024)}) {
        QTest::addRow("%s on %dx%d", name, screen.width(), screen.height())
            << QString::fromLatin1(name) << screen;
      }
    }
    QTest::addRow("Lullet Leaf.wmf on 1920x1080")
        << QStringLiteral("Lullet Leaf.wmf") << QSize(1920, 1080);
  }

  // Drawn as the rest screen draws a centred picture, at its own size in the screen's middle:
  // no ground shows at any edge.
  void centredPictureCoversTheScreen() {
    QFETCH(QString, name);
    QFETCH(QSize, screen);
    const Picture picture = Picture::LoadPicture(folder_.filePath(name));
    const QSize natural = picture.pixelSize();
    QVERIFY2(natural.width() >= screen.width() && natural.height() >= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(natural.width()).arg(natural.height())));
    QImage frame(screen, QImage::Format_RGB32);
    frame.fill(kGround);
    {
      QPainter painter(&frame);
      const QRectF box((screen.width() - natural.width()) / 2,
                       (screen.height() - natural.height()) / 2, natural.width(), natural.height());
      picture.draw(painter, box, QRectF(frame.rect()));
    }
    QCOMPARE(groundOnEdges(frame), 0);
  }

  void metafileFillsAScreenBySize_data() {
    QTest::addColumn<double>("perInch");
    QTest::newRow("96 dpi") << 96.0;
    QTest::newRow("96 dpi reported in whole millimetres") << 1080 / (286 / 25.4);
    QTest::newRow("95 dpi") << 95.0;
  }

  // Its size in inches covers a 1920x1080 screen of about 96 dpi without cutting much off it.
  void metafileFillsAScreenBySize() {
    QFETCH(double, perInch);
    const Picture leaf = Picture::LoadPicture(folder_.filePath("Lullet Leaf.wmf"));
    QCOMPARE(leaf.kind(), Picture::Kind::Metafile);
    ScreenPixels screen;
    screen.perInchX = screen.perInchY = perInch;
    const QSize natural = NaturalDeviceSize(leaf, screen);
    QVERIFY2(natural.width() >= 1920 && natural.height() >= 1080 && natural.width() <= 1960 &&
                 natural.height() <= 1110,
             qPrintable(QStringLiteral("%1x%2").arg(natural.width()).arg(natural.height())));
    QVERIFY(QFileInfo(folder_.filePath("Lullet Leaf.wmf")).size() < 8 * 1024);
  }

  // A small 24-bit tile whose last column runs on into its first, and its last row into its
  // first, as smoothly as its neighbouring columns and rows run into each other.
  void tileMeetsItselfWithoutASeam() {
    const QString path = folder_.filePath("Lullet Waves.bmp");
    const QByteArray header = folder_.readBytes("Lullet Waves.bmp").left(30);
    QCOMPARE(header.size(), 30);
    QCOMPARE(static_cast<int>(static_cast<uchar>(header[28])), 24);  // bits per pixel
    const QImage tile(path);
    QVERIFY(!tile.isNull());
    QVERIFY(tile.width() <= 512 && tile.height() <= 512);
    for (const bool rows : {false, true}) {
      const int lines = rows ? tile.height() : tile.width();
      double inside = 0;
      for (int i = 0; i + 1 < lines; ++i) {
        inside = std::max(inside, lineDifference(tile, rows, i, i + 1));
      }
      const double seam = lineDifference(tile, rows, lines - 1, 0);
      QVERIFY2(seam <= inside, qPrintable(QStringLiteral("%1: seam %2, inside at most %3")
                                              .arg(rows ? "rows" : "columns")
                                              .arg(seam)
                                              .arg(inside)));
    }
  }
};

QTEST_MAIN(BundledPicturesTest)
#include "BundledPicturesTest.moc"

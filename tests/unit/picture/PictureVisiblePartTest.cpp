// Drawing only the visible part of a picture larger than its window: what shows is the same as
// drawing the whole picture.
#include "picture/Picture.h"
#include "support/TempAppFolder.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace lullet;

namespace {

// The largest difference of any colour channel between two images of the same size, inside
// `area`.
int largestDifference(const QImage& a, const QImage& b, const QRect& area) {
  int largest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return largest;
}

QImage canvas() {
  QImage image(200, 120, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  return image;
}

}  // namespace

class PictureVisiblePartTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;

 private slots:
  void initTestCase() {
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, (x / 10 + y / 10) % 2 * 200));
      }
    }
    QVERIFY(picture.save(folder.filePath(QStringLiteral("p.jpg")), "JPG", 95));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("p.bmp")), "BMP"));
    QVERIFY(picture.save(folder.filePath(QStringLiteral("p.gif")), "PNG"));  // read by content
  }

  void visiblePartLooksLikeTheWhole_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRect>("visible");
    // As on a rest screen: the box is larger than the window and reaches past every edge.
    QTest::newRow("jpg past every edge")
        << "p.jpg" << QRectF(-50, -40, 302.4, 201.6) << QRect(0, 0, 200, 120);
    QTest::newRow("bmp past every edge")
        << "p.bmp" << QRectF(-50, -40, 302.4, 201.6) << QRect(0, 0, 200, 120);
    QTest::newRow("gif past every edge")
        << "p.gif" << QRectF(-50, -40, 302.4, 201.6) << QRect(0, 0, 200, 120);
    // A repaint of a small part only, as when a box above the window goes away.
    QTest::newRow("jpg small part")
        << "p.jpg" << QRectF(-50, -40, 302.4, 201.6) << QRect(61, 33, 17, 29);
    // Shown smaller than its own size: decoded scaled, whatever is visible.
    QTest::newRow("jpg scaled down")
        << "p.jpg" << QRectF(-20, -10, 240, 160) << QRect(0, 0, 200, 120);
  }
  void visiblePartLooksLikeTheWhole() {
    QFETCH(QString, file);
    QFETCH(QRectF, target);
    QFETCH(QRect, visible);
    QImage whole = canvas();
    {
      QPainter painter(&whole);
      Picture::LoadPicture(folder.filePath(file)).draw(painter, target);
    }
    QImage part = canvas();
    {
      QPainter painter(&part);
      painter.setClipRect(visible);  // as a paint event clips to what it repaints
      Picture::LoadPicture(folder.filePath(file)).draw(painter, target, QRectF(visible));
    }
    QVERIFY(whole.pixel(visible.center()) != QColor(Qt::magenta).rgb());
    QCOMPARE_LE(largestDifference(whole, part, visible), 2);
  }

  // Once shown, a repaint of part of what is already decoded needs nothing from the file.
  void repaintOfAPartUsesWhatWasDecoded() {
    const QString path = folder.filePath(QStringLiteral("again.jpg"));
    QVERIFY(QFile::copy(folder.filePath(QStringLiteral("p.jpg")), path));
    const Picture picture = Picture::LoadPicture(path);
    const QRectF target(-50, -40, 302.4, 201.6);
    QImage first = canvas();
    {
      QPainter painter(&first);
      picture.draw(painter, target, QRectF(0, 0, 200, 120));
    }
    QVERIFY(QFile::remove(path));
    QImage again = canvas();
    {
      QPainter painter(&again);
      painter.setClipRect(QRect(40, 30, 50, 40));
      picture.draw(painter, target, QRectF(40, 30, 50, 40));
    }
    QCOMPARE_LE(largestDifference(first, again, QRect(40, 30, 50, 40)), 2);
  }

  void nothingVisibleDrawsNothing() {
    QImage image = canvas();
    {
      QPainter painter(&image);
      Picture::LoadPicture(folder.filePath(QStringLiteral("p.bmp")))
          .draw(painter, QRectF(0, 0, 320, 210), QRectF(400, 300, 10, 10));
    }
    QCOMPARE(image, canvas());
  }
};

QTEST_MAIN(PictureVisiblePartTest)
#include "PictureVisiblePartTest.moc"

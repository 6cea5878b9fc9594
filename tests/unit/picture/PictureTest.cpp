// Loading pictures: natural sizes, and refusing what can't be shown.
#include "base/RuntimeError.h"
#include "picture/Picture.h"
#include "support/TempAppFolder.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

using namespace lullet;

namespace {

// A BMP header (no pixels) claiming the given size.
QByteArray bmpHeaderClaiming(qint32 width, qint32 height) {
  // 14 bytes of file header and 40 of info header; fields not set below stay zero, which for the
  // compression field means uncompressed.
  QByteArray bytes(54, '\0');
  // BMP fields are little-endian whatever the host's byte order is.
  auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); };
  auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  // The size is written as given with no pixel data behind it, so a 54-byte file can claim any
  // dimensions.
  put32(18, static_cast<quint32>(width));
  put32(22, static_cast<quint32>(height));
  put16(26, 1);
  put16(28, 24);
  return bytes;
}

// Returns 0 when the picture loads. Only RuntimeError is caught, so an exception of another type
// would escape and fail the test.
int errorNumberOf(const QString& path) {
  try {
    Picture::LoadPicture(path);
    return 0;
  } catch (const RuntimeError& e) {
    return e.number();
  }
}

}  // namespace

class PictureTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;

 private slots:
  // An empty path is not an error: it gives the empty picture, whereas a name with no file behind
  // it throws FileNotFound.
  void noFileGivesTheEmptyPicture() {
    const Picture empty = Picture::LoadPicture(QString());
    QVERIFY(empty.isEmpty());
    QCOMPARE(empty.Width(), 0);
    QCOMPARE(empty.Height(), 0);
  }

  void rasterNaturalSizeCountsNinetySixPixelsAnInch_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("jpg") << "JPG";
    QTest::newRow("bmp") << "BMP";
    QTest::newRow("png") << "PNG";
  }
  void rasterNaturalSizeCountsNinetySixPixelsAnInch() {
    QFETCH(QString, format);
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setDotsPerMeterX(11811);  // the file says 300 dpi; that must not count
    image.setDotsPerMeterY(11811);
    const QString path = folder.filePath(QStringLiteral("photo.") + format.toLower());
    QVERIFY(image.save(path, format.toLatin1()));
    const Picture picture = Picture::LoadPicture(path);
    QCOMPARE(picture.kind(), Picture::Kind::Raster);
    QCOMPARE(picture.pixelSize(), QSize(300, 150));
    // 300 * 2540 / 96 is 7937.5 and 150 * 2540 / 96 is 3968.75, so both expected values are
    // rounded, not truncated. Had the file's 300 dpi counted, the width would be one inch, 2540.
    QCOMPARE(picture.Width(), 7938);  // 300 * 2540 / 96
    QCOMPARE(picture.Height(), 3969);
  }

  void drawsStretched() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("red.bmp"));
    QVERIFY(image.save(path, "BMP"));
    const Picture picture = Picture::LoadPicture(path);
    QImage canvas(100, 50, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The box covers x 10 to 89 and y 10 to 39: (50, 25) lies inside it, (5, 5) and (95, 45)
    // outside. The picture is a single colour, so smoothing while stretching can't alter the pixel
    // checked.
    picture.draw(painter, QRectF(10, 10, 80, 30));
    painter.end();
    QCOMPARE(canvas.pixel(50, 25), qRgb(255, 0, 0));
    QCOMPARE(canvas.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(canvas.pixel(95, 45), qRgb(255, 255, 255));
  }

  void unusableFilesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");
    QTest::newRow("zero bytes") << "empty.jpg" << QByteArray() << int(err::InvalidPicture);
    QTest::newRow("text") << "notes.bmp" << QByteArray("hello, not a picture")
                          << int(err::InvalidPicture);
    // Twenty bytes end inside the width field, which starts at byte 18, so the height is missing
    // altogether.
    QTest::newRow("truncated header")
        << "cut.bmp" << bmpHeaderClaiming(10, 10).left(20) << int(err::InvalidPicture);
    QTest::newRow("claims 100000 x 100000")
        << "huge.bmp" << bmpHeaderClaiming(100000, 100000) << int(err::InvalidPicture);
    // 20000 x 20000 is 400 million pixels, a count that still fits a 32-bit int, while the 10
    // billion of the row above do not. Together the rows require a refusal on both sides of that
    // limit.
    QTest::newRow("claims 20000 x 20000")
        << "big.bmp" << bmpHeaderClaiming(20000, 20000) << int(err::InvalidPicture);
    QTest::newRow("wmf garbage") << "bad.wmf" << QByteArray(300, '\x7f')
                                 << int(err::InvalidPicture);
    QTest::newRow("empty wmf") << "empty.wmf" << QByteArray() << int(err::InvalidPicture);
  }
  void unusableFilesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);
    QVERIFY(folder.writeBytes(name, bytes));
    QCOMPARE(errorNumberOf(folder.filePath(name)), number);
  }

  void missingFileIsFileNotFound() {
    // No test writes gone.jpg. A missing file has its own error number, distinct from the
    // InvalidPicture given for a file that exists but holds no usable picture.
    QCOMPARE(errorNumberOf(folder.filePath(QStringLiteral("gone.jpg"))), int(err::FileNotFound));
  }
};

QTEST_MAIN(PictureTest)
#include "PictureTest.moc"

/*
 * Parses stored metafiles and two built in memory, and checks their natural size and what playing
 * them paints. The rendering tests share one path: a fixture is read and parsed, played onto a
 * grey image at its 96 dpi size, and the resulting pixels are inspected. Places in the colour and
 * text tests are given in the file's own units and scaled to pixels. The photo test takes its
 * reference from Qt's BMP reader instead of listed colours. Qt Test runs each test function once
 * for every row that its _data function adds.
 */
#include "WmfTestSupport.h"
#include "WmfWriter.h"
#include "wmf/Metafile.h"

#include <QtTest>

using lullet::wmf::Metafile;
using namespace lullet::wmf::test;

namespace {

// Colours are 0xAARRGGBB. near() compares only red, green and blue, so the alpha byte plays no
// part in the checks.
constexpr QRgb kBeige = 0xFFF4E9C8;
constexpr QRgb kBlue = 0xFF2A7FFF;
constexpr QRgb kOrange = 0xFFFF6600;
constexpr QRgb kGreen = 0xFF44AA00;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The rendering size of a fixture: its natural size at 96 dpi.
QSize pixelSize(const Metafile& file) {
  // An inch is 2540 hundredths of a millimetre, so a natural size of 11997 x 7999 gives 453 x 302
  // pixels.
  const QSize himetric = file.naturalSizeHimetric();
  return {qRound(himetric.width() * 96 / 2540.0), qRound(himetric.height() * 96 / 2540.0)};
}

// A point in the fixture's own units (its placeable frame starts at 0, 0) on the rendering.
QPoint pixelAt(QPoint logical, QSize frame, QSize image) {
  // Multiplies before dividing, because the integer quotient of image and frame would mostly be 0.
  // The result is rounded down: in a 5668 x 3779 frame drawn at 453 x 302, the point (2900, 1000)
  // lands on pixel (231, 79).
  return {logical.x() * image.width() / frame.width(),
          logical.y() * image.height() / frame.height()};
}

// The bitmap of the file's first STRETCHDIB as Qt's own BMP reader decodes it, to check our
// decoder and placement against.
QImage firstStretchDibThroughQt(const QByteArray& wmf) {
  // Starts at the first record, after the 22-byte placeable header and the 18-byte standard
  // header. A file without the placeable header would be read from the wrong place.
  qsizetype pos = 22 + 18;
  while (pos + 6 <= wmf.size()) {
    // A record opens with its size in 16-bit words, counted from the size field itself, followed
    // by its function number.
    const auto words = qFromLittleEndian<quint32>(wmf.constData() + pos);
    const auto function = qFromLittleEndian<quint16>(wmf.constData() + pos + 4);
    // The size and function fields alone take 3 words. A smaller value cannot be a record, and a
    // size of 0 would keep the loop on the same spot for good.
    if (words < 3) break;
    if (function == 0x0F43) {
      // The bitmap follows 6 bytes of record header and 22 bytes of parameters: a 4-byte raster
      // operation and nine words. It runs to the end of the record.
      const QByteArray dib = wmf.mid(pos + 6 + 22, words * 2 - 6 - 22);
      const auto headerSize = qFromLittleEndian<quint32>(dib.constData());
      // A packed DIB is a BMP file without its 14-byte file header, so that header is put in
      // front: the two letters, the file size, a reserved field and the offset of the pixels. With
      // a 40-byte info header the pixels start at 54.
      QByteArray bmp("BM");
      WmfWriter::appendDword(bmp, static_cast<quint32>(14 + dib.size()));
      WmfWriter::appendDword(bmp, 0);
      WmfWriter::appendDword(bmp, 14 + headerSize);  // 24-bit: no colour table
      bmp += dib;
      return QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    }
    pos += static_cast<qsizetype>(words) * 2;
  }
  // No such record was found. The null image then fails the size comparison in photo() before a
  // pixel is read.
  return {};
}

}  // namespace

class WmfFixturesTest : public QObject {
  Q_OBJECT

 private slots:
  void naturalSize_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("himetric");
    // (right - left) * 2540 / unitsPerInch from each placeable header, rounded.
    QTest::addRow("inkscape-scene") << readFixture("inkscape-scene.wmf") << QSize(11997, 7999);
    QTest::addRow("inkscape-scene-textpaths")
        << readFixture("inkscape-scene-textpaths.wmf") << QSize(11997, 7999);
    QTest::addRow("inkscape-photo") << readFixture("inkscape-photo.wmf") << QSize(4231, 3173);
    QTest::addRow("lo-scene") << readFixture("lo-scene.wmf") << QSize(11210, 7210);
    QTest::addRow("lo-photo-a4page") << readFixture("lo-photo-a4page.wmf") << QSize(19000, 27700);
    // 1200 * 2540 / 600 = 5080 and 300 * 2540 / 600 = 1270.
    QTest::addRow("synthetic, 600 units per inch")
        << WmfWriter(1200, 300, 600).bytes() << QSize(5080, 1270);

    // Without a placeable header the window extent is taken as twips.
    QByteArray bare = WmfWriter(1, 1).setWindowOrg(100, 100).setWindowExt(2880, 1440).bytes();
    // Drops the placeable header, so the file begins with the standard one. At 1440 twips to the
    // inch, the 2880 x 1440 window is 2 x 1 inches, or 5080 x 2540. The origin of (100, 100) must
    // not change that size.
    bare.remove(0, 22);
    QTest::addRow("no placeable header") << bare << QSize(5080, 2540);
  }
  void naturalSize() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, himetric);
    QString why;
    const std::optional<Metafile> file = Metafile::parse(bytes, &why);
    // A failed check returns from the test function, so the optional is only dereferenced when it
    // holds a file.
    QVERIFY2(file, qPrintable(why));
    QCOMPARE(file->naturalSizeHimetric(), himetric);
  }

  void coversItsFrame_data() {
    QTest::addColumn<QString>("fixture");
    // The share of pixels that must differ from the grey the image is filled with. It stays below
    // 1 to allow for a few unpainted pixels, for instance along the edges.
    QTest::addColumn<double>("coveredAtLeast");
    QTest::addRow("inkscape-scene") << "inkscape-scene.wmf" << 0.99;
    QTest::addRow("inkscape-scene-textpaths") << "inkscape-scene-textpaths.wmf" << 0.99;
    QTest::addRow("inkscape-photo") << "inkscape-photo.wmf" << 0.99;
    QTest::addRow("lo-scene") << "lo-scene.wmf" << 0.99;
    // Only the photo in the page's top-left corner is drawn.
    QTest::addRow("lo-photo-a4page") << "lo-photo-a4page.wmf" << 0.01;
  }
  void coversItsFrame() {
    QFETCH(QString, fixture);
    QFETCH(double, coveredAtLeast);
    const std::optional<Metafile> file = Metafile::parse(readFixture(fixture));
    QVERIFY(file);
    const QImage image = render(*file, pixelSize(*file));
    qint64 drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Counts any change from the exact fill colour, so a drawn pixel that happened to be this
      // very grey would count as untouched.
      for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != kUntouched;
    }
    QVERIFY2(drawn >= coveredAtLeast * image.width() * image.height(),
             qPrintable(QStringLiteral("%1 of %2 pixels drawn")
                            .arg(drawn)
                            .arg(image.width() * image.height())));
  }

  void coloursAtKnownPlaces_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    // Points in file units, read off the records: the shapes' interiors and the black rule.
    for (const char* name : {"inkscape-scene", "inkscape-scene-textpaths"}) {
      const QString file = QStringLiteral("%1.wmf").arg(QLatin1String(name));
      const QSize frame(5668, 3779);
      QTest::addRow("%s background", name) << file << frame << QPoint(2900, 1000) << kBeige;
      QTest::addRow("%s blue box", name) << file << frame << QPoint(400, 1400) << kBlue;
      QTest::addRow("%s orange disc", name) << file << frame << QPoint(4016, 1039) << kOrange;
      QTest::addRow("%s green triangle", name) << file << frame << QPoint(1417, 3200) << kGreen;
      QTest::addRow("%s yellow ellipse", name) << file << frame << QPoint(4960, 2930) << kYellow;
      QTest::addRow("%s black rule", name) << file << frame << QPoint(1000, 1890) << kBlack;
      // This cell and the one below it sit in the same column of the bitmap. Drawn upside down,
      // the bitmap would swap their colours, so the pair checks the row order as well as the
      // place.
      QTest::addRow("%s bitmap's top-left cell", name)
          << file << frame << QPoint(3100, 2420) << qRgb(128, 0, 0);
      QTest::addRow("%s bitmap's bottom-left cell", name)
          << file << frame << QPoint(3100, 3150) << qRgb(0, 0, 128);
    }
    const QString lo = QStringLiteral("lo-scene.wmf");
    const QSize loFrame(11210, 7210);
    QTest::addRow("lo-scene background") << lo << loFrame << QPoint(5800, 1000) << kBeige;
    QTest::addRow("lo-scene blue box") << lo << loFrame << QPoint(1000, 2600) << kBlue;
    QTest::addRow("lo-scene orange disc") << lo << loFrame << QPoint(8104, 1805) << kOrange;
    QTest::addRow("lo-scene green triangle") << lo << loFrame << QPoint(2605, 6300) << kGreen;
    QTest::addRow("lo-scene yellow ellipse") << lo << loFrame << QPoint(10104, 5804) << kYellow;
    QTest::addRow("lo-scene black rule") << lo << loFrame << QPoint(3000, 3605) << kBlack;
    QTest::addRow("lo-scene bitmap's top-left cell")
        << lo << loFrame << QPoint(6200, 4800) << qRgb(128, 0, 0);
    // Far from the photo the page must still show the fill colour, which proves that nothing
    // paints a background over it.
    QTest::addRow("lo-page empty")
        << "lo-photo-a4page.wmf" << QSize(19000, 27700) << QPoint(10000, 15000) << kUntouched;
  }
  void coloursAtKnownPlaces() {
    QFETCH(QString, fixture);
    QFETCH(QSize, frame);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const std::optional<Metafile> file = Metafile::parse(readFixture(fixture));
    QVERIFY(file);
    const QImage image = render(*file, pixelSize(*file));
    const QRgb actual = image.pixel(pixelAt(point, frame, image.size()));
    // Uses the default tolerance of 40 per channel, and prints the colour found when the check
    // fails.
    QVERIFY2(near(actual, colour), qPrintable(describe(actual)));
  }

  // The text (or its outlines) shows in its colour where only the background would be otherwise.
  void text_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRgb>("colour");
    const QSize ink(5668, 3779);
    // Generous boxes around each line of text, in file units. The outlined variant of the fixture
    // is checked with the same boxes.
    const QRect title(378, 650, 1900, 350);
    const QRect caption(2835, 3500, 1400, 230);
    QTest::addRow("inkscape title") << "inkscape-scene.wmf" << ink << title << kWhite;
    QTest::addRow("inkscape caption") << "inkscape-scene.wmf" << ink << caption << kBlack;
    QTest::addRow("inkscape outlined title")
        << "inkscape-scene-textpaths.wmf" << ink << title << kWhite;
    QTest::addRow("inkscape outlined caption")
        << "inkscape-scene-textpaths.wmf" << ink << caption << kBlack;
    QTest::addRow("lo title") << "lo-scene.wmf" << QSize(11210, 7210) << QRect(405, 1100, 3800, 500)
                              << kWhite;
  }
  void text() {
    QFETCH(QString, fixture);
    QFETCH(QSize, frame);
    QFETCH(QRect, area);
    QFETCH(QRgb, colour);
    const std::optional<Metafile> file = Metafile::parse(readFixture(fixture));
    QVERIFY(file);
    const QImage image = render(*file, pixelSize(*file));
    // Built from two inclusive corners, so the loops below run up to and including bottom() and
    // right(). The title box becomes x 30 to 181 and y 51 to 79, which is 152 x 29 pixels.
    const QRect pixels(pixelAt(area.topLeft(), frame, image.size()),
                       pixelAt(area.bottomRight(), frame, image.size()));
    int inked = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        // A tighter tolerance than the default, so fewer of the blended pixels at glyph edges
        // count as ink.
        inked += near(image.pixel(x, y), colour, 24);
      }
    }
    // Glyph strokes cover a good part of a line of text, never all of it.
    const int total = pixels.width() * pixels.height();
    // Too little means that the text is missing, too much that a filled block was painted instead.
    // For the title's 4408 pixels, the count must lie above 220 and below 3306.
    QVERIFY2(inked > total / 20 && inked < total * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(inked).arg(total)));
  }

  // The photos are single 24-bit bitmaps drawn at their own size: the rendering must match what
  // Qt's BMP reader makes of the same pixels, shifted by where the file places them.
  void photo_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QRect>("area");    // on the rendering
    QTest::addColumn<QPoint>("shift");  // from the rendering to the bitmap
    QTest::addRow("inkscape-photo") << "inkscape-photo.wmf" << QRect(0, 0, 160, 120) << QPoint();
    // Placed at (-1000, -1000) in hundredths of a millimetre, 37.8 pixels up and left.
    QTest::addRow("lo-photo-a4page")
        << "lo-photo-a4page.wmf" << QRect(0, 0, 120, 80) << QPoint(38, 38);
  }
  void photo() {
    QFETCH(QString, fixture);
    QFETCH(QRect, area);
    QFETCH(QPoint, shift);
    const QByteArray bytes = readFixture(fixture);
    const std::optional<Metafile> file = Metafile::parse(bytes);
    QVERIFY(file);
    const QImage image = render(*file, pixelSize(*file));
    const QImage bitmap = firstStretchDibThroughQt(bytes);
    // Must pass before the loop, since pixel() needs coordinates inside the image.
    QCOMPARE(bitmap.size(), QSize(160, 120));
    double difference = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb a = image.pixel(x, y);
        const QRgb b = bitmap.pixel(x + shift.x(), y + shift.y());
        difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b));
      }
    }
    // The mean difference per channel, on the scale of 0 to 255. It judges the picture as a whole:
    // over 120 x 80 pixels, one pixel going from black to white adds less than 0.03.
    const double mean = difference / (3.0 * area.width() * area.height());
    QVERIFY2(mean < 8, qPrintable(QString::number(mean)));
  }
};

// Creates the application object that Qt needs for painting text, then runs the private slots. The
// moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(WmfFixturesTest)
#include "WmfFixturesTest.moc"

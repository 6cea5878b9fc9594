/*
 * Builds metafiles in memory record by record, parses them and plays them onto an image, then
 * judges the result by the colours of chosen pixels. Tests start from picture(), which leaves a
 * white ground, a null pen and one object slot in use, and add the records under test; most then
 * go through draw(), which parses and renders. Records act in the order written, so modes, clips
 * and brushes have to come before the shape they are meant to affect. Colours are mostly compared
 * with a small tolerance through near().
 */
#include "WmfTestSupport.h"
#include "WmfWriter.h"
#include "wmf/Metafile.h"

#include <QtTest>

using lullet::wmf::Metafile;
using namespace lullet::wmf::test;

namespace {

// The numbers repeat between groups: kHatched, kOpaque and kWinding are all 2. Each has a meaning
// only in the record it is passed to, so the compiler will not catch one used for another.
constexpr int kNullPen = 5;
constexpr int kSolid = 0;
constexpr int kHatched = 2;
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
constexpr int kAlternate = 1;
constexpr int kWinding = 2;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A 100 x 100 unit picture drawn onto 100 x 100 pixels, so units are pixels; filled white first,
// and with a null pen so that only brushes paint.
WmfWriter picture() {
  WmfWriter w(100, 100);
  w.setWindowOrg(0, 0).setWindowExt(100, 100);
  // Deleting the brush frees slot 0 but leaves it in effect for the rectangle below. The pen then
  // takes slot 0 and keeps it, which is why the tests select their own first brush as object 1.
  w.createBrush(kSolid, kWhite).selectObject(0).deleteObject(0);
  w.createPen(kNullPen, 0, kBlack).selectObject(0);
  w.rectangle(0, 0, 100, 100);
  return w;
}

// A file that does not parse gives a null image and a warning with the reason, so callers check
// isNull() before reading pixels.
QImage draw(const WmfWriter& writer, QSize size = QSize(100, 100)) {
  QString why;
  const std::optional<Metafile> file = Metafile::parse(writer.bytes(), &why);
  if (!file) qWarning() << "refused:" << why;
  return file ? render(*file, size) : QImage();
}

}  // namespace

class WmfDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void hatchedBrush_data() {
    QTest::addColumn<int>("hatch");
    QTest::addColumn<int>("bkMode");
    QTest::addColumn<bool>("rowsUniform");     // horizontal lines
    QTest::addColumn<bool>("columnsUniform");  // vertical lines
    // 0 means no diagonal check, as for the straight and crossed hatches.
    QTest::addColumn<int>("diagonal");         // 1: along \ lines, -1: along / lines
    QTest::addRow("horizontal") << 0 << kTransparent << true << false << 0;
    QTest::addRow("vertical") << 1 << kTransparent << false << true << 0;
    QTest::addRow("forward diagonal") << 2 << kTransparent << false << false << 1;
    QTest::addRow("backward diagonal") << 3 << kTransparent << false << false << -1;
    QTest::addRow("cross") << 4 << kTransparent << false << false << 0;
    QTest::addRow("diagonal cross") << 5 << kTransparent << false << false << 0;
    QTest::addRow("horizontal, opaque background") << 0 << kOpaque << true << false << 0;
  }
  // Hatch lines in the brush colour, gaps showing what is below or the background colour.
  void hatchedBrush() {
    QFETCH(int, hatch);
    QFETCH(int, bkMode);
    QFETCH(bool, rowsUniform);
    QFETCH(bool, columnsUniform);
    QFETCH(int, diagonal);
    WmfWriter w = picture();
    // The background colour is set in transparent mode too, where it must not appear: the gaps
    // then have to show the white ground.
    w.setBkMode(bkMode).setBkColor(kRed);
    w.createBrush(kHatched, kBlue, hatch).selectObject(1);
    w.rectangle(20, 20, 80, 80);
    const QImage image = draw(w);
    QVERIFY(!image.isNull());

    const QRgb gap = bkMode == kOpaque ? kRed : kWhite;
    // Covers 24 to 75 each way, inside the rectangle from 20 to 80. The neighbours read below
    // reach from 23 to 76, so they are still hatch and never the white around it.
    const QRect inside(24, 24, 52, 52);
    int lines = 0;
    int gaps = 0;
    bool rowsSame = true;
    bool columnsSame = true;
    bool diagonalSame = true;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) {
        const QRgb c = image.pixel(x, y);
        // Each pixel has to be line or gap colour, which rules out blended edges on the hatch
        // lines.
        QVERIFY2(near(c, kBlue, 8) || near(c, gap, 8), qPrintable(describe(c)));
        (near(c, kBlue, 8) ? lines : gaps)++;
        // Horizontal lines give each row a single colour, so every pixel equals its right
        // neighbour. One difference clears the flag for good.
        rowsSame = rowsSame && image.pixel(x + 1, y) == c;
        columnsSame = columnsSame && image.pixel(x, y + 1) == c;
        // A step of 1 goes right and down, -1 right and up; along a hatch line of that slant the
        // colour does not change.
        if (diagonal) diagonalSame = diagonalSame && image.pixel(x + 1, y + diagonal) == c;
      }
    }
    // A plain fill would pass the sameness checks for a diagonal, so both colours must occur, with
    // the lines the thinner part.
    QVERIFY(lines > 0);
    QVERIFY(gaps > lines);
    // Compared both ways: vertical lines must have uniform columns and also rows that are not
    // uniform.
    QCOMPARE(rowsSame, rowsUniform);
    QCOMPARE(columnsSame, columnsUniform);
    if (diagonal) QVERIFY(diagonalSame);
    QCOMPARE(image.pixel(10, 50), kWhite);  // outside the rectangle
  }

  // A pentagram: its inner pentagon is wound twice, so only WINDING fills it.
  void polyFillMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("centreFilled");
    QTest::addRow("alternate") << kAlternate << false;
    QTest::addRow("winding") << kWinding << true;
  }
  void polyFillMode() {
    QFETCH(int, mode);
    QFETCH(bool, centreFilled);
    WmfWriter w = picture();
    w.setPolyFillMode(mode);
    w.createBrush(kSolid, kBlue).selectObject(1);
    // Each edge skips to the point after next, so the outline crosses itself. Around (50, 55) it
    // winds twice: even, hence empty for ALTERNATE, but not zero, hence filled for WINDING. The
    // tip at (50, 15) is wound once and fills in both modes.
    w.polygon({{50, 5}, {79, 95}, {5, 39}, {95, 39}, {21, 95}});
    const QImage image = draw(w);
    QVERIFY(!image.isNull());
    QCOMPARE(near(image.pixel(50, 55), kBlue, 8), centreFilled);
    QVERIFY(near(image.pixel(50, 15), kBlue, 8));  // a point of the star
  }

  void clipping_data() {
    QTest::addColumn<QByteArray>("clip");
    QTest::addColumn<bool>("centreFilled");
    QTest::addColumn<bool>("cornerFilled");
    QTest::addRow("intersect") << QByteArray("intersect") << true << false;
    QTest::addRow("exclude") << QByteArray("exclude") << false << true;
    QTest::addRow("intersect undone by RESTOREDC") << QByteArray("restored") << true << true;
  }
  void clipping() {
    QFETCH(QByteArray, clip);
    QFETCH(bool, centreFilled);
    QFETCH(bool, cornerFilled);
    WmfWriter w = picture();
    if (clip == "intersect") w.intersectClipRect(25, 25, 75, 75);
    if (clip == "exclude") w.excludeClipRect(25, 25, 75, 75);
    // RESTOREDC with -1 goes back to the latest SAVEDC, which was made before the clip, so the
    // whole picture can be painted again.
    if (clip == "restored") w.saveDc().intersectClipRect(25, 25, 75, 75).restoreDc(-1);
    // Made after the clip step, because RESTOREDC also brings back the brush that was selected at
    // the save.
    w.createBrush(kSolid, kGreen).selectObject(1);
    w.rectangle(0, 0, 100, 100);
    const QImage image = draw(w);
    QVERIFY(!image.isNull());
    QCOMPARE(near(image.pixel(50, 50), kGreen, 8), centreFilled);
    QCOMPARE(near(image.pixel(10, 10), kGreen, 8), cornerFilled);
    QCOMPARE(near(image.pixel(90, 90), kGreen, 8), cornerFilled);
  }

  // Arc ends are radials from the centre; GDI runs counterclockwise from start to end.
  void pieAndChord_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    const int pie = 0x081A;
    const int chord = 0x0830;
    // From the right counterclockwise to the top is the upper right quarter: (70, 30) lies in it,
    // (30, 30) does not. The next row swaps the ends and gets the other three quarters.
    QTest::addRow("pie, right to top")
        << pie << QPoint(100, 50) << QPoint(50, 0) << QPoint(70, 30) << QPoint(30, 30);
    QTest::addRow("pie, top to right")
        << pie << QPoint(50, 0) << QPoint(100, 50) << QPoint(30, 70) << QPoint(70, 30);
    // Counterclockwise from right to left passes over the top, so the chord closes off the upper
    // half; swapped, the lower.
    QTest::addRow("chord, right to left")
        << chord << QPoint(100, 50) << QPoint(0, 50) << QPoint(50, 30) << QPoint(50, 70);
    QTest::addRow("chord, left to right")
        << chord << QPoint(0, 50) << QPoint(100, 50) << QPoint(50, 70) << QPoint(50, 30);
  }
  void pieAndChord() {
    QFETCH(int, function);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    WmfWriter w = picture();
    w.createBrush(kSolid, kBlue).selectObject(1);
    // The record takes its values last argument first and y before x: end, start, then bottom,
    // right, top and left of the box.
    w.record(static_cast<quint16>(function),
             {end.y(), end.x(), start.y(), start.x(), 100, 100, 0, 0});
    const QImage image = draw(w);
    QVERIFY(!image.isNull());
    QVERIFY(near(image.pixel(inside), kBlue, 8));
    QVERIFY(near(image.pixel(outside), kWhite, 8));
  }

  // Where the rectangle (0, 0)-(50, 50) lands on a 100 x 100 unit frame under each mapping.
  void mapping_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QRect>("lands");
    QTest::addRow("window on the frame") << QByteArray() << QRect(0, 0, 50, 50);
    // 200 units share 100 pixels, so 50 units take 25.
    QTest::addRow("window twice the frame") << QByteArray("window 200 200") << QRect(0, 0, 25, 25);
    QTest::addRow("window origin") << QByteArray("origin -50 -50") << QRect(50, 50, 50, 50);
    // Each axis has its own scale here: 50 units of height fill 100 pixels, so the square becomes
    // twice as tall as wide. The isotropic row below uses the smaller scale for both and it stays
    // square.
    QTest::addRow("anisotropic, flat window")
        << QByteArray("window 100 50") << QRect(0, 0, 50, 100);
    QTest::addRow("isotropic, flat window")
        << QByteArray("isotropic window 100 50") << QRect(0, 0, 50, 50);
    // 100 units go into a viewport 50 wide that starts at x = 50, so the square covers 50 to 75
    // across.
    QTest::addRow("viewport") << QByteArray("viewport 50 50 at 50 0") << QRect(50, 0, 25, 25);
    QTest::addRow("text mode ignores extents")
        << QByteArray("text window 200 200") << QRect(0, 0, 50, 50);
    // 254 units an inch on a frame of 1440: 10 units are 56.7 pixels. With y counting upwards
    // the rectangle rises from y = 0, which the origin puts 56.7 pixels down.
    QTest::addRow("lometric counts upwards")
        << QByteArray("lometric origin 0 10") << QRect(0, 0, 100, 56);
  }
  void mapping() {
    QFETCH(QByteArray, setup);
    QFETCH(QRect, lands);
    WmfWriter w = picture();
    const QList<QByteArray> words = setup.split(' ');
    // Every word is looked at, numbers and "at" included; those match no name and do nothing.
    // Words apply in order, so a row names its mode before the extents or origin.
    for (qsizetype i = 0; i < words.size(); ++i) {
      const QByteArray& word = words[i];
      // A missing word reads as 0 instead of running past the end of the list.
      auto number = [&](qsizetype at) { return words.value(at).toInt(); };
      if (word == "isotropic") w.setMapMode(7);
      if (word == "text") w.setMapMode(1);
      if (word == "lometric") w.setMapMode(2);
      if (word == "window") w.setWindowExt(number(i + 1), number(i + 2));
      if (word == "origin") w.setWindowOrg(number(i + 1), number(i + 2));
      if (word == "viewport") {
        // From "viewport" the extents are one and two words on, and the origin four and five, past
        // the "at". Both records take y first.
        w.record(0x020E, {number(i + 2), number(i + 1)});
        w.record(0x020D, {number(i + 5), number(i + 4)});
      }
    }
    w.createBrush(kSolid, kBlue).selectObject(1);
    w.rectangle(0, 0, 50, 50);
    const QImage image = draw(w);
    QVERIFY(!image.isNull());
    // Starts empty and grows to the box around all blue pixels. If nothing was painted it stays
    // empty and matches no row. In the lometric row 50 units are about 283 pixels, so the frame's
    // edge cuts the width to 100.
    QRect blue;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (near(image.pixel(x, y), kBlue, 8)) blue |= QRect(x, y, 1, 1);
      }
    }
    QCOMPARE(blue, lands);
  }

  // The frame fills whatever target it is given, and nothing is drawn outside it.
  void mapsFrameOntoTarget() {
    WmfWriter w = picture();
    w.createBrush(kSolid, kBlue).selectObject(1);
    w.rectangle(50, 0, 150, 100);  // runs off the frame's right edge
    // Parsed here and not through draw(), because the target must be only a part of the image.
    const std::optional<Metafile> file = Metafile::parse(w.bytes());
    QVERIFY(file);
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(kUntouched);
    QPainter painter(&image);
    // The frame keeps its width and is halved in height. Unit 25 lands at x = 125, on white, and
    // unit 75 at x = 175, on blue.
    file->play(painter, QRectF(100, 50, 100, 50));
    painter.end();
    QVERIFY(near(image.pixel(125, 75), kWhite, 8));
    QVERIFY(near(image.pixel(175, 75), kBlue, 8));
    // Right of, left of and below the target the image must keep the colour it was filled with.
    QCOMPARE(image.pixel(250, 75), kUntouched);
    QCOMPARE(image.pixel(50, 75), kUntouched);
    QCOMPARE(image.pixel(150, 150), kUntouched);
  }
};

QTEST_MAIN(WmfDrawingTest)
#include "WmfDrawingTest.moc"

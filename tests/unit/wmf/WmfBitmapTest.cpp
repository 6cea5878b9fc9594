#include "WmfTestSupport.h"
#include "WmfWriter.h"
#include "wmf/Metafile.h"

#include <QtTest>

using lullet::wmf::Metafile;
using namespace lullet::wmf::test;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr int kRle8 = 1;
constexpr int kRle4 = 2;

// The bitmap stretched over a 100 x 100 picture drawn 1:1.
QImage drawBitmap(const QByteArray& dib, QRect source = QRect(0, 0, 2, 2)) {
  WmfWriter w(100, 100);
  w.setWindowOrg(0, 0).setWindowExt(100, 100);
  w.stretchDib(dib, source, QRect(0, 0, 100, 100));
  QString why;
  const std::optional<Metafile> file = Metafile::parse(w.bytes(), &why);
  if (!file) qWarning() << "refused:" << why;
  return file ? render(*file, QSize(100, 100)) : QImage();
}

}  // namespace

Q_DECLARE_METATYPE(QVector<QRgb>)

class WmfBitmapTest : public QObject {
  Q_OBJECT

 private slots:
  // A 2 x 2 bitmap over the picture: each pixel fills its quarter, whichever way up its rows are
  // stored and however they are encoded.
  void quarters_data() {
    QTest::addColumn<QByteArray>("dib");
    QTest::addColumn<QVector<QRgb>>("quarters");  // top left, top right, bottom left, bottom right
    const QVector<QRgb> four{kBlue, kWhite, kRed, kGreen};
    const QVector<QRgb> palette{kBlue, kWhite, kRed, kGreen};
    QTest::addRow("24 bits, bottom-up")
        << WmfWriter::dib24({{kBlue, kWhite}, {kRed, kGreen}}) << four;
    QTest::addRow("24 bits, top-down")
        << WmfWriter::dib24({{kBlue, kWhite}, {kRed, kGreen}}, true) << four;
    // Rows are stored bottom row first, each padded to four bytes.
    auto dib = [](int bits, int compression, const QVector<QRgb>& colours, const char* hex) {
      return WmfWriter::dib(2, 2, bits, compression, colours, QByteArray::fromHex(hex));
    };
    QTest::addRow("1 bit") << dib(1, 0, {kBlue, kWhite}, "80000000 40000000")
                           << QVector<QRgb>{kBlue, kWhite, kWhite, kBlue};
    QTest::addRow("4 bits") << dib(4, 0, palette, "23000000 01000000") << four;
    QTest::addRow("8 bits") << dib(8, 0, palette, "02030000 00010000") << four;
    QTest::addRow("8 bits, RLE") << dib(8, kRle8, palette, "01020103 0000 01000101 0001") << four;
    QTest::addRow("4 bits, RLE") << dib(4, kRle4, palette, "0223 0000 0201 0001") << four;
    QTest::addRow("16 bits, 5-5-5") << dib(16, 0, {}, "007ce003 1f00ff7f") << four;
    QTest::addRow("32 bits") << dib(32, 0, {}, "0000ff00 00ff0000 ff000000 ffffff00") << four;
  }
  void quarters() {
    QFETCH(QByteArray, dib);
    QFETCH(QVector<QRgb>, quarters);
    const QImage image = drawBitmap(dib);
    QVERIFY(!image.isNull());
    const QPoint centres[] = {{20, 20}, {80, 20}, {20, 80}, {80, 80}};
    for (int i = 0; i < 4; ++i) {
      const QRgb actual = image.pixel(centres[i]);
      QVERIFY2(near(actual, quarters[i], 16),
               qPrintable(QStringLiteral("quarter %1: %2").arg(i).arg(describe(actual))));
    }
  }

  // STRETCHDIB counts source rows from the bottom of a bottom-up bitmap, from the top of a
  // top-down one.
  void sourceRectangle_data() {
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<QRgb>("colour");
    QTest::addRow("bottom-up") << false << kRed;
    QTest::addRow("top-down") << true << kBlue;
  }
  void sourceRectangle() {
    QFETCH(bool, topDown);
    QFETCH(QRgb, colour);
    const QByteArray dib = WmfWriter::dib24({{kBlue, kWhite}, {kRed, kGreen}}, topDown);
    const QImage image = drawBitmap(dib, QRect(0, 0, 1, 1));
    QVERIFY(!image.isNull());
    QVERIFY2(near(image.pixel(50, 50), colour, 16), qPrintable(describe(image.pixel(50, 50))));
    QVERIFY(near(image.pixel(5, 95), colour, 16));
  }

  // A run-length bitmap's skipped pixels (a delta, an early end) leave what is below.
  void rleSkipsStayTransparent() {
    const QByteArray rle = QByteArray::fromHex("01020000 0001");  // one red pixel, then the end
    const QImage image =
        drawBitmap(WmfWriter::dib(2, 2, 8, kRle8, {kBlue, kWhite, kRed, kGreen}, rle));
    QVERIFY(!image.isNull());
    QVERIFY(near(image.pixel(20, 80), kRed, 16));
    QCOMPARE(image.pixel(80, 20), kUntouched);
  }
};

QTEST_MAIN(WmfBitmapTest)
#include "WmfBitmapTest.moc"

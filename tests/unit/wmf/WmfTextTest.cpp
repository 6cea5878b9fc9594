#include "WmfTestSupport.h"
#include "WmfWriter.h"
#include "wmf/Metafile.h"
#include "wmf/TextCodec.h"

#include <QtTest>

using lullet::wmf::Metafile;
using namespace lullet::wmf::test;

namespace {

constexpr int kTransparent = 1;
constexpr int kTaTop = 0;
constexpr int kTaRight = 2;
constexpr int kTaCenter = 6;
constexpr int kTaBottom = 8;
constexpr int kTaBaseline = 24;

// "HI" at (100, 100) on a 200 x 200 unit picture drawn 1:1, black on untouched grey.
QImage drawText(int align, int escapement, const QByteArray& text = "HI") {
  WmfWriter w(200, 200);
  w.setWindowOrg(0, 0).setWindowExt(200, 200).setBkMode(kTransparent);
  w.setTextColor(0xFF000000).setTextAlign(align);
  w.createFont(-24, escapement, "DejaVu Sans").selectObject(0);
  w.textOut(100, 100, text);
  const std::optional<Metafile> file = Metafile::parse(w.bytes());
  return file ? render(*file, QSize(200, 200)) : QImage();
}

// The bounding box of the dark pixels.
QRect inkBounds(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 64) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace

class WmfTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Escapement turns the baseline counterclockwise, in tenths of a degree.
  void rotatedText_data() {
    QTest::addColumn<int>("escapement");
    QTest::addColumn<bool>("upright");
    QTest::addRow("horizontal") << 0 << false;
    QTest::addRow("escapement 900") << 900 << true;
  }
  void rotatedText() {
    QFETCH(int, escapement);
    QFETCH(bool, upright);
    const QImage image = drawText(kTaBaseline, escapement, "Rest now");
    QVERIFY(!image.isNull());
    const QRect box = inkBounds(image);
    QVERIFY2(box.width() > 20 || box.height() > 20, "no text drawn");
    QCOMPARE(box.height() > box.width(), upright);
    if (upright) {
      // Turned counterclockwise the text runs upwards from the reference point, to its left.
      QVERIFY(box.bottom() <= 101);
      QVERIFY(box.top() < 60);
      QVERIFY(box.right() <= 101);
    } else {
      QVERIFY(box.left() >= 99);
      QVERIFY(box.bottom() <= 101);
    }
  }

  // The reference point is the text's left, centre or right, and its top, baseline or bottom.
  void alignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addRow("left baseline") << kTaBaseline << "left"
                                   << "baseline";
    QTest::addRow("centre baseline") << (kTaCenter | kTaBaseline) << "centre"
                                     << "baseline";
    QTest::addRow("right top") << (kTaRight | kTaTop) << "right"
                               << "top";
    QTest::addRow("left bottom") << kTaBottom << "left"
                                 << "bottom";
  }
  void alignment() {
    QFETCH(int, align);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    const QRect box = inkBounds(drawText(align, 0));
    QVERIFY(box.width() > 10);
    // Glyphs keep a few pixels of side bearing inside their advance; the text is 30 wide.
    if (horizontal == "left") QVERIFY(box.left() >= 100 && box.left() <= 105);
    if (horizontal == "centre") QVERIFY(qAbs(box.center().x() - 100) <= 2);
    if (horizontal == "right") QVERIFY(box.right() <= 100 && box.right() >= 95);
    // "HI" sits on the baseline; the cell reaches a descent below it and some space above.
    if (vertical == "baseline") QVERIFY(qAbs(box.bottom() - 100) <= 1);
    if (vertical == "top") QVERIFY(box.top() > 101 && box.top() < 110);
    if (vertical == "bottom") QVERIFY(box.bottom() < 98 && box.bottom() > 90);
  }

  // Text is in the code page of the font's character set.
  void codePages_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("bytesPerChar");
    QTest::addRow("ANSI") << 0 << QByteArray("caf\xe9 \x80") << QStringLiteral(u"café €")
                          << QList<int>{1, 1, 1, 1, 1, 1};
    QTest::addRow("DEFAULT is ANSI")
        << 1 << QByteArray("\x93q\x94") << QStringLiteral(u"“q”") << QList<int>{1, 1, 1};
    QTest::addRow("Russian") << 204 << QByteArray("\xcf\xf0\xe8") << QStringLiteral(u"При")
                             << QList<int>{1, 1, 1};
    QTest::addRow("Eastern European")
        << 238 << QByteArray("\x8a\xe8") << QStringLiteral(u"Šč") << QList<int>{1, 1};
    QTest::addRow("Shift-JIS") << 128 << QByteArray("A\x93\xfa") << QStringLiteral(u"A日")
                               << QList<int>{1, 2};
  }
  void codePages() {
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QList<int>, bytesPerChar);
    QCOMPARE(lullet::wmf::decodeText(bytes, charset), text);
    const std::vector<lullet::wmf::DecodedChar> chars = lullet::wmf::decodeChars(bytes, charset);
    QString joined;
    QList<int> sizes;
    for (const lullet::wmf::DecodedChar& c : chars) {
      joined += c.text;
      sizes << c.bytes;
    }
    QCOMPARE(joined, text);
    QCOMPARE(sizes, bytesPerChar);
  }
};

QTEST_MAIN(WmfTextTest)
#include "WmfTextTest.moc"

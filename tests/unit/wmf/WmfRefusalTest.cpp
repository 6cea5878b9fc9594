/*
 * Feeds damaged metafiles to the parser and checks that it turns them down with a reason, or that
 * what it accepts can be played. The first test lists one kind of damage per row: wrong headers,
 * record sizes that do not fit, counts larger than their record, and files cut short. The second
 * flips random bytes in a real fixture and plays each copy that still parses, without judging the
 * picture.
 */
#include "WmfTestSupport.h"
#include "WmfWriter.h"
#include "wmf/Metafile.h"

#include <QRandomGenerator>
#include <QtTest>

using lullet::wmf::Metafile;
using namespace lullet::wmf::test;

namespace {

// The offset of the first record: 22 bytes of placeable header, then 18 of standard header.
constexpr int kPlaceableAndHeader = 22 + 18;

// A 24-bit BITMAPINFOHEADER claiming `width` x `height` pixels, followed by `dataBytes` bytes.
QByteArray dibHeader(int width, int height, int dataBytes) {
  // Width and height are written as given and never compared with `dataBytes`, which is what lets
  // a caller claim more pixels than it supplies.
  QByteArray dib;
  WmfWriter::appendDword(dib, 40);
  WmfWriter::appendDword(dib, static_cast<quint32>(width));
  WmfWriter::appendDword(dib, static_cast<quint32>(height));
  WmfWriter::appendWord(dib, 1);
  WmfWriter::appendWord(dib, 24);
  for (int i = 0; i < 6; ++i) WmfWriter::appendDword(dib, 0);
  return dib + QByteArray(dataBytes, '\x7f');
}

// A valid little file with `record` (size and function words included) before its end.
QByteArray withRecord(const QByteArray& record) {
  QByteArray bytes = WmfWriter(100, 100).bytes();
  // The file size in the standard header is not adjusted, so it still describes the file without
  // `record`.
  bytes.insert(kPlaceableAndHeader, record);
  return bytes;
}

}  // namespace

class WmfRefusalTest : public QObject {
  Q_OBJECT

 private slots:
  void refuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray fixture = readFixture("inkscape-scene.wmf");
    // An empty fixture would make the cut copies below empty too, and they would be refused
    // without testing anything.
    QVERIFY(!fixture.isEmpty());

    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("10 bytes") << fixture.left(10);
    QTest::addRow("headers only") << fixture.left(kPlaceableAndHeader);
    // Padded to 106 bytes, so that it is longer than both headers and cannot be refused for its
    // length alone.
    QTest::addRow("not a metafile") << QByteArray("GIF89a").append(100, '\0');
    // The size field claims 255 words, or 510 bytes, where only 14 bytes remain. fromHex() skips
    // the spaces in these strings.
    QTest::addRow("record overrunning the file")
        << withRecord(QByteArray::fromHex("ff0000000201 0100"));
    // Without the end-of-file record, a record claiming more than what is left.
    QByteArray overrun = WmfWriter(100, 100).setBkMode(1).bytes();
    // Takes off the 6-byte end-of-file record. The 4-word record left at the end then claims 0x40
    // = 64 words, 128 bytes where there are 8.
    overrun.chop(6);
    overrun[kPlaceableAndHeader] = '\x40';
    QTest::addRow("record size past the end") << overrun;
    // A size of 0 would never move a reader forward, and a size of 2 is less than the 3 words that
    // every record header takes.
    QTest::addRow("record of size 0") << withRecord(QByteArray::fromHex("000000000201"));
    QTest::addRow("record of size 2") << withRecord(QByteArray::fromHex("020000000201"));
    // 32000 units at 30 per inch: over 100000 pixels at 96 dpi each way.
    QTest::addRow("absurd frame") << WmfWriter(32000, 32000, 30).bytes();
    QTest::addRow("zero-size frame") << WmfWriter(0, 100).bytes();
    QTest::addRow("zero units per inch") << WmfWriter(100, 100, 0).bytes();
    // At 3 bytes a pixel this is 30 GB, a product that also overflows 32 bits.
    QTest::addRow("DIB claiming 100000 x 100000 pixels")
        << WmfWriter(100, 100)
               .stretchDib(dibHeader(100000, 100000, 12), QRect(0, 0, 2, 2), QRect(0, 0, 10, 10))
               .bytes();
    // A row takes 64 * 3 = 192 bytes, so 64 rows need 12288 bytes, not 100.
    QTest::addRow("DIB shorter than its rows")
        << WmfWriter(100, 100)
               .stretchDib(dibHeader(64, 64, 100), QRect(0, 0, 2, 2), QRect(0, 0, 10, 10))
               .bytes();
    QTest::addRow("POLYGON claiming 30000 points in 20 bytes")
        << withRecord(QByteArray::fromHex("0a0000002403 3075 00000a000a00 14001400"));
    QTest::addRow("POLYPOLYGON counts past its end")
        << withRecord(QByteArray::fromHex("080000003805 0200 1000 1000 0000"));
    // The count says 255 characters, but the record has room for only two.
    QTest::addRow("TEXTOUT longer than its record")
        << withRecord(QByteArray::fromHex("060000002105 ff00 4142 0000"));

    for (qsizetype length :
         {qsizetype(22), qsizetype(41), qsizetype(100), qsizetype(1000), fixture.size() / 2,
          fixture.size() - 7, fixture.size() - 6, fixture.size() - 1}) {
      // The cast matches %lld, since qsizetype is not long long on every platform.
      QTest::addRow("fixture cut to %lld bytes", static_cast<long long>(length))
          << fixture.left(length);
    }
  }
  void refuses() {
    QFETCH(QByteArray, bytes);
    QString why;
    QVERIFY(!Metafile::parse(bytes, &why));
    // A refusal without a message is a failure too.
    QVERIFY(!why.isEmpty());
  }

  // Flipped bytes anywhere: either refused, or played to the end.
  void survivesCorruptedCopies() {
    const QByteArray fixture = readFixture("inkscape-scene.wmf");
    QVERIFY(!fixture.isEmpty());
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    QRandomGenerator random(20261222);
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    int played = 0;
    for (int copy = 0; copy < 200; ++copy) {
      QByteArray bytes = fixture;
      const int flips = 1 + random.bounded(16);
      for (int i = 0; i < flips; ++i) {
        // The first copies hit the headers and early records, where damage matters most.
        const qsizetype limit = copy < 50 ? 200 : bytes.size();
        const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(limit)));
        // The mask runs from 1 to 255 and is never 0, so each flip really changes the byte it
        // hits.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + random.bounded(255)));
      }
      const std::optional<Metafile> file = Metafile::parse(bytes);
      if (!file) continue;
      image.fill(Qt::white);
      QPainter painter(&image);
      file->play(painter, QRectF(0, 0, 64, 48));
      // Ends painting before the next copy refills the same image.
      painter.end();
      ++played;
    }
    QVERIFY(played > 0);  // some damage is harmless, and those copies must play
  }
};

QTEST_MAIN(WmfRefusalTest)
#include "WmfRefusalTest.moc"

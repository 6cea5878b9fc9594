// Our BMP and GIF region decoders against Qt's own reader: the same file cut or scaled must show
// the same pixels (cut: exactly; scaled: within a few levels), and damaged files never crash.
#include "picture/RegionDecoder.h"
#include "support/PictureFileBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

#include <algorithm>
#include <optional>

using namespace lullet;
using namespace lullet::test;

namespace {

// Builds BMP and GIF files in memory and runs them through decodeRegion, which gives either an
// image or nothing, the latter meaning that the file is left to Qt's reader. Sound files must
// match what QImageReader makes of the same bytes, damaged ones must show a listed set of pixels,
// and the rest must yield no image. The formulas for colours and palette indices are shared, so
// one picture appears in many encodings. QtTest calls a test's data function first, then the test
// itself once for each row added there.
constexpr int kWidth = 41;
// Neither size is a multiple of 4 or 8, so row padding and part-filled bytes are exercised: 41
// pixels of 24 bits take 123 bytes, padded to 124, and 41 pixels of 4 bits end in the middle of a
// byte.
constexpr int kHeight = 29;

// A smooth picture, so that scaling it compares well between two ways of averaging.
QRgb colourAt(int x, int y) {
  // Integer division keeps the channels in range without clamping: at the last pixel (40, 28) they
  // are 40 + 195 = 235, 30 + 193 = 223 and 100 + 97 = 197.
  return qRgb(40 + x * 200 / kWidth, 30 + y * 200 / kHeight,
              100 + (x + y) * 100 / (kWidth + kHeight));
}
QRgb alphaColourAt(int x, int y) {
  // Alpha runs from 30 at the top left to 30 + 176 * 220 / 181 = 243 at the bottom right, so no
  // pixel is fully opaque or fully clear and a lost alpha channel shows up everywhere.
  return qRgba(qRed(colourAt(x, y)), qGreen(colourAt(x, y)), qBlue(colourAt(x, y)),
               30 + (x * 3 + y * 2) * 220 / (3 * kWidth + 2 * kHeight));
}

// Red rises while green falls and blue stays at 128, so a wrong index or swapped channels change
// the colour. With 16 colours red goes up by 17 an entry. At least two colours are needed, since
// the divisor is colours - 1.
QList<QRgb> grey(int colours) {
  QList<QRgb> palette;
  for (int i = 0; i < colours; ++i)
    palette.append(qRgb(i * 255 / (colours - 1), 255 - i * 200 / colours, 128));
  return palette;
}

// Palette indices that change smoothly across the picture.
QByteArray indices(int colours, int width = kWidth, int height = kHeight) {
  QByteArray out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by 2 * width + height keeps the index below the palette's size: with 256 colours
      // the last pixel gives 108 * 255 / 111 = 248. Indices above 127 may turn negative as a char,
      // which asValues undoes.
      out.append(static_cast<char>((x * 2 + y) * (colours - 1) / (2 * width + height)));
    }
  }
  return out;
}

QList<quint32> asValues(const QByteArray& bytes) {
  QList<quint32> values;
  // Going through quint8 stops sign extension: the byte 0xc8 must become 200, not 0xffffffc8.
  for (const char c : bytes) values.append(static_cast<quint8>(c));
  return values;
}

// Lists the picture's pixels from the top row down, each packed by the caller into the bit layout
// of the file under test.
QList<quint32> pixelValues(const std::function<quint32(QRgb)>& pack, bool alpha) {
  QList<quint32> values;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      values.append(pack(alpha ? alphaColourAt(x, y) : colourAt(x, y)));
  }
  return values;
}

QImage qtSaved(QImage::Format format) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, colourAt(x, y));
  }
  // Starting from RGB32 keeps the colours exact; only the conversion asked for may reduce them.
  return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

QByteArray savedByQt(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save gives an empty array, which showsWhatQtShows_data reports under the file's name
  // before adding rows for it.
  if (!image.save(&buffer, "BMP")) return QByteArray();
  return bytes;
}

// The files, one of each kind we read.
QMap<QString, QByteArray> pictureFiles() {
  QMap<QString, QByteArray> files;
  files["bmp 24-bit saved by Qt"] = savedByQt(qtSaved(QImage::Format_RGB32));
  files["bmp 8-bit saved by Qt"] = savedByQt(
      qtSaved(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
  files["bmp 1-bit saved by Qt"] = savedByQt(qtSaved(QImage::Format_Mono));

  BmpFile topDown;
  topDown.width = kWidth;
  // A negative height is how a BMP says that its first stored row is the top one.
  topDown.height = -kHeight;
  topDown.pixels =
      plainBmpRows(pixelValues([](QRgb c) { return c & 0xffffff; }, false), kWidth, 24);
  // Kept top-down: the same rows in the other order.
  {
    QByteArray rows;
    // Rows are padded to a multiple of four bytes: (123 + 3) / 4 * 4 = 124. The slices below must
    // use this stride, not 123, or they would drift by a byte a row.
    const int rowBytes = (kWidth * 3 + 3) / 4 * 4;
    for (int y = kHeight - 1; y >= 0; --y) rows.append(topDown.pixels.mid(y * rowBytes, rowBytes));
    topDown.pixels = rows;
  }
  files["bmp 24-bit top-down"] = bmpBytes(topDown);

  BmpFile core;
  // The 12-byte header is the oldest BMP form. It has no compression field, which is why the RLE8
  // file copied from this one below moves to a 40-byte header first.
  core.headerBytes = 12;
  core.width = kWidth;
  core.height = kHeight;
  core.bitsPerPixel = 8;
  core.palette = grey(256);
  core.pixels = plainBmpRows(asValues(indices(256)), kWidth, 8);
  files["bmp core header 8-bit"] = bmpBytes(core);

  BmpFile four;
  four.width = kWidth;
  four.height = kHeight;
  four.bitsPerPixel = 4;
  four.palette = grey(16);
  four.pixels = plainBmpRows(asValues(indices(16)), kWidth, 4);
  files["bmp 4-bit"] = bmpBytes(four);

  BmpFile rle8 = core;
  rle8.headerBytes = 40;
  rle8.compression = 1;
  rle8.pixels = rleBmpRows(indices(256), kWidth, 8);
  files["bmp RLE8"] = bmpBytes(rle8);

  BmpFile rle4 = four;
  rle4.compression = 2;
  rle4.pixels = rleBmpRows(indices(16), kWidth, 4);
  files["bmp RLE4"] = bmpBytes(rle4);

  BmpFile rgb555;
  rgb555.width = kWidth;
  rgb555.height = kHeight;
  rgb555.bitsPerPixel = 16;
  rgb555.pixels = plainBmpRows(
      pixelValues(
          [](QRgb c) {
            // Five bits a channel, red highest: the first pixel (40, 30, 100) becomes 5, 3 and 12,
            // packed as 0x146c.
            return quint32(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
          },
          false),
      kWidth, 16);
  files["bmp 16-bit 555"] = bmpBytes(rgb555);

  BmpFile rgb565 = rgb555;
  rgb565.compression = 3;
  // Compression 3 means that the file itself says where the channels lie. Green has six bits here,
  // so the packing below drops two of its bits rather than three: 30 becomes 7, and the first
  // pixel 0x28ec.
  rgb565.masks = {0xf800, 0x07e0, 0x001f};
  rgb565.pixels = plainBmpRows(
      pixelValues(
          [](QRgb c) {
            return quint32(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
          },
          false),
      kWidth, 16);
  files["bmp 16-bit 565 bit fields"] = bmpBytes(rgb565);

  BmpFile argb;
  argb.headerBytes = 124;
  argb.width = kWidth;
  argb.height = kHeight;
  argb.bitsPerPixel = 32;
  argb.compression = 3;
  argb.masks = {0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff};  // not the usual order
  argb.pixels = plainBmpRows(pixelValues(
                                 [](QRgb c) {
                                   // Must agree with the masks above, which are listed as red,
                                   // green, blue, alpha: alpha sits in the lowest byte and blue in
                                   // the highest. A decoder that assumed the usual order would
                                   // show wrong colours.
                                   return quint32(qAlpha(c)) | (quint32(qRed(c)) << 8) |
                                          (quint32(qGreen(c)) << 16) | (quint32(qBlue(c)) << 24);
                                 },
                                 true),
                             kWidth, 32);
  files["bmp 32-bit alpha bit fields"] = bmpBytes(argb);

  BmpFile argbPlain = argb;
  argbPlain.compression = 0;
  argbPlain.masks = {0xff0000, 0xff00, 0xff, 0xff000000};
  // A QRgb already holds alpha, red, green and blue from the highest byte down, just as these
  // masks describe, so it needs no repacking.
  argbPlain.pixels = plainBmpRows(pixelValues([](QRgb c) { return quint32(c); }, true), kWidth, 32);
  files["bmp 32-bit alpha v5"] = bmpBytes(argbPlain);

  GifFile gif;
  gif.screen = QSize(kWidth, kHeight);
  gif.frame = QRect(0, 0, kWidth, kHeight);
  gif.global = grey(256);
  gif.indices = indices(256);
  files["gif"] = gifBytes(gif);
  GifFile interlaced = gif;
  interlaced.interlaced = true;
  files["gif interlaced"] = gifBytes(interlaced);
  GifFile transparent = gif;
  transparent.transparent = 40;
  files["gif transparent"] = gifBytes(transparent);
  // A frame inside the screen, on the background colour.
  GifFile framed;
  framed.screen = QSize(kWidth, kHeight);
  framed.global = grey(16);
  framed.background = 2;
  // Covers x 5 to 34 and y 3 to 22. The bottom right clip begins at (30, 20), so it crosses the
  // frame's corner and takes in both frame and surroundings.
  framed.frame = QRect(5, 3, 30, 20);
  framed.indices = indices(16, 30, 20);
  files["gif small frame on background"] = gifBytes(framed);
  // With colours of its own, on transparency.
  GifFile framedTransparent = framed;
  framedTransparent.local = grey(16);
  // Index 3 is used where 2x + y lies between 16 and 21 within the frame, for 16 * 15 / 80 = 3, so
  // a slanting band of the frame itself is see-through.
  framedTransparent.transparent = 3;
  files["gif small frame transparent"] = gifBytes(framedTransparent);
  framedTransparent.interlaced = true;
  files["gif small frame interlaced transparent"] = gifBytes(framedTransparent);
  return files;
}

// What Qt's reader gives, converted as the program converts every decode. Scaled, Qt's reader
// takes its smooth transform's filtered path for a palette or non-premultiplied picture at some
// factors; ours averages areas, as Qt's smooth scaling of the converted picture does, which is
// what this compares with.
QImage qtDecode(const QByteArray& bytes, const RegionRequest& request) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The buffer has no file name to go by, so the format must come from the bytes.
  reader.setDecideFormatFromContent(true);
  // An invalid clip, as QRect() is, stands for the whole picture.
  if (request.clip.isValid()) reader.setClipRect(request.clip);
  QImage image = reader.read();
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
  // Scaling comes after the conversion, so that colours are averaged premultiplied and clear
  // pixels do not bleed into their neighbours.
  if (request.scaledTo.isValid()) {
    image = image.scaled(request.scaledTo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

// Passes on the empty result as it is, because the callers differ: two tests take it as a failure,
// and leftToQt requires it.
std::optional<QImage> ourDecode(const QByteArray& bytes, const RegionRequest& request) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return decodeRegion(buffer, request);
}

// The largest difference of a channel between two premultiplied images of one size.
int largestDifference(const QImage& a, const QImage& b) {
  // Reads b with a's bounds and takes both as 32 bits a pixel, so callers must compare the sizes
  // and convert the formats first. The worst single channel counts, not a mean, so one wrong pixel
  // is enough to fail.
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
      const QRgb q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

// Passing QRect() leaves the clip invalid and so asks for the whole picture, which is what the
// "whole" case does.
RegionRequest clipOf(const QRect& clip) {
  RegionRequest request;
  request.natural = QSize(kWidth, kHeight);
  request.clip = clip;
  return request;
}
RegionRequest scaledTo(const QSize& size) {
  RegionRequest request;
  request.natural = QSize(kWidth, kHeight);
  request.scaledTo = size;
  return request;
}

QByteArray savedPng() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
  return bytes;
}

// For files of other sizes than the shared picture. The size given has to be the one in the file's
// header, or the decoder declines, as leftToQt checks.
RegionRequest wholeOf(const QSize& natural) {
  RegionRequest request;
  request.natural = natural;
  return request;
}

// Rows are taken as stored bytes, so a caller may pass plain rows or run-length codes, setting the
// compression itself for the latter. Just three colours are defined, which leaves indices from 3
// up without one.
BmpFile smallPalette8(const QByteArray& rows, int width, int height) {
  BmpFile file;
  file.width = width;
  file.height = height;
  file.bitsPerPixel = 8;
  file.palette = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
  file.pixels = rows;
  return file;
}

// Opaque, because QImage::pixel gives alpha 255 for a picture without an alpha channel.
constexpr QRgb kBlack = 0xff000000;

}  // namespace

// Lets a RegionRequest travel in a QVariant, as test data columns need. It has to stand outside
// any namespace.
Q_DECLARE_METATYPE(RegionRequest)

class RegionDecoderTest : public QObject {
  Q_OBJECT

 private slots:
  void showsWhatQtShows_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<RegionRequest>("request");
    QTest::addColumn<int>("tolerance");
    const QMap<QString, QByteArray> files = pictureFiles();
    struct Case {
      const char* name;
      RegionRequest request;
      int tolerance;
    };
    // Clips must match exactly, as they only copy pixels. The scaled sizes do not divide 41 x 29
    // evenly (41 / 20 is 2.05), so source pixels are shared between output pixels and rounding may
    // differ by a few levels.
    const Case cases[] = {
        {"clip inside", clipOf(QRect(5, 4, 20, 13)), 0},
        {"clip at the bottom right", clipOf(QRect(30, 20, 11, 9)), 0},
        {"clip down the left edge", clipOf(QRect(0, 0, 7, kHeight)), 0},
        {"whole", clipOf(QRect()), 0},
        {"scaled to half", scaledTo(QSize(20, 14)), 3},
        {"scaled by 0.7", scaledTo(QSize(29, 20)), 3},
    };
    for (auto it = files.begin(); it != files.end(); ++it) {
      // Stops at a file that Qt could not save; otherwise the test would blame the decoder for
      // empty input.
      QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
      for (const Case& c : cases) {
        // Rows of an interlaced GIF come out of order: scaled, each output row takes its nearest
        // source row rather than an average, so it may differ a little more, and much more at a
        // sharp edge across (the small frame's). A 1-bit picture scaled is left to Qt.
        const bool scaled = c.request.scaledTo.isValid();
        const bool nearestRows = it.key().contains("interlaced") && scaled;
        if (scaled && (it.key().contains("1-bit") || it.key().contains("frame interlaced"))) {
          continue;
        }
        QTest::addRow("%s, %s", qPrintable(it.key()), c.name)
            << it.value() << c.request << (nearestRows ? 12 : c.tolerance);
      }
    }
  }
  void showsWhatQtShows() {
    QFETCH(QByteArray, file);
    QFETCH(RegionRequest, request);
    QFETCH(int, tolerance);
    const std::optional<QImage> ours = ourDecode(file, request);
    // Without this check a declined file would go unnoticed, since in that case there is nothing
    // to compare.
    QVERIFY2(ours.has_value(), "left to Qt's reader");
    const QImage qt = qtDecode(file, request);
    QVERIFY(!qt.isNull());
    QCOMPARE(ours->size(), qt.size());
    // Compared before the conversion below, which would hide a picture that gained or lost its
    // alpha channel.
    QCOMPARE(ours->format(), qt.format());
    const int difference =
        largestDifference(ours->convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          qt.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("differs by %1").arg(difference)));
  }

  // Files whose pixels some rows or codes do not give: the rest shows black (transparent with
  // alpha), as far as Qt's reader shows anything defined there, and never a crash. The test runs
  // under the address sanitizer too.
  void damagedFilesShowWhatTheyHold_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<RegionRequest>("request");
    QTest::addColumn<QList<QRgb>>("firstRows");  // what the top rows show, row by row

    const QList<quint32> indices = {0, 1, 2, 1, 2, 0, 2, 0, 1};  // 3 x 3, top-down
    BmpFile plain = smallPalette8(plainBmpRows(indices, 3, 8), 3, 3);
    BmpFile truncated = plain;
    // Three one-byte pixels are padded to four bytes a row, so this removes exactly one row. The
    // middle row 1, 2, 0 must still show green, blue, red.
    truncated.pixels.chop(4);  // the top row (stored last) is cut
    QTest::newRow("bmp rows past the end of the file")
        << bmpBytes(truncated) << wholeOf(QSize(3, 3))
        << QList<QRgb>{kBlack, kBlack, kBlack, qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 0, 0)};
    BmpFile beyond = smallPalette8(plainBmpRows({0, 7, 255}, 3, 8), 3, 1);
    QTest::newRow("bmp index past the palette")
        << bmpBytes(beyond) << wholeOf(QSize(3, 1)) << QList<QRgb>{qRgb(200, 0, 0), kBlack, kBlack};
    BmpFile huge = plain;
    // Claims 32,000,000 bytes of pixels and holds 12. The clip's row is number 999 from the
    // bottom, so its bytes would begin 15,992,000 into the pixel data, far past the end.
    huge.width = 16000;
    huge.height = 2000;
    RegionRequest middle;
    middle.natural = QSize(16000, 2000);
    middle.clip = QRect(8000, 1000, 2, 1);
    QTest::newRow("bmp claiming a size far beyond the file")
        << bmpBytes(huge) << middle << QList<QRgb>{kBlack, kBlack};
    RegionRequest hugeScaled;
    hugeScaled.natural = QSize(16000, 2000);
    // Each output pixel averages 8000 x 2000 source pixels. The 12 that exist are too few to lift
    // either of them from black by even one level.
    hugeScaled.scaledTo = QSize(2, 1);
    QTest::newRow("bmp claiming a size far beyond the file, scaled")
        << bmpBytes(huge) << hugeScaled << QList<QRgb>{kBlack, kBlack};

    // Run-length codes: a run past the row's end is cut there; a move past the last row, or the
    // data's end, leaves the rest black.
    const QByteArray runPastEnd("\x06\x01\x00\x00\x02\x02\x00\x01", 8);
    // The codes are six times index 1, end of row, twice index 2, end of picture. Rows run
    // bottom-up, so the six are cut to four green pixels in the lower row, and the upper row gets
    // two blue ones. The length is given because the bytes include zeros.
    BmpFile rle = smallPalette8(runPastEnd, 4, 2);
    rle.compression = 1;
    QTest::newRow("bmp RLE run past the row")
        << bmpBytes(rle) << wholeOf(QSize(4, 2))
        << QList<QRgb>{qRgb(0, 0, 200), qRgb(0, 0, 200), kBlack,          kBlack,
                       qRgb(0, 200, 0), qRgb(0, 200, 0), qRgb(0, 200, 0), qRgb(0, 200, 0)};
    // After two green pixels, 00 02 01 09 moves one pixel right and nine rows up in a picture of
    // two rows. The run that follows must be dropped, not written outside the image.
    rle.pixels = QByteArray("\x02\x01\x00\x02\x01\x09\x02\x02", 8);
    QTest::newRow("bmp RLE move past the last row")
        << bmpBytes(rle) << wholeOf(QSize(4, 2))
        << QList<QRgb>{kBlack,          kBlack,          kBlack, kBlack,
                       qRgb(0, 200, 0), qRgb(0, 200, 0), kBlack, kBlack};
    // Three times index 2, then a stretch announcing five literal indices of which one is there.
    // That one still shows, as the green pixel at the end of the lower row.
    rle.pixels = QByteArray("\x03\x02\x00\x05\x01", 5);
    QTest::newRow("bmp RLE cut short in a stretch")
        << bmpBytes(rle) << wholeOf(QSize(4, 2))
        << QList<QRgb>{kBlack,          kBlack,          kBlack,          kBlack,
                       qRgb(0, 0, 200), qRgb(0, 0, 200), qRgb(0, 0, 200), qRgb(0, 200, 0)};

    GifFile gif;
    gif.screen = QSize(4, 2);
    gif.frame = QRect(0, 0, 4, 2);
    gif.global = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(9, 9, 9)};
    gif.indices = QByteArray("\x00\x01\x02\x03\x03\x02\x01\x00", 8);
    // Codes for the first three pixels only, then the end of the data.
    GifFile shortData = gif;
    shortData.indices = gif.indices.left(3);
    QTest::newRow("gif data cut short")
        << gifBytes(shortData) << wholeOf(QSize(4, 2))
        << QList<QRgb>{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), kBlack,
                       kBlack,          kBlack,          kBlack,          kBlack};
    // Clear, index 1, then code 7 while the table's next code is 6.
    QByteArray badCode = gifBytes(shortData);
    // The image descriptor, which starts at the byte 0x2c, is ten bytes long with its separator,
    // so this is the place of the code size byte. That byte is kept and the data after it
    // replaced.
    const qsizetype data = badCode.indexOf(char(0x2c)) + 10;
    // A block of two bytes, the block terminator and the file's trailer. Read from the lowest bit
    // in threes, cc 01 gives 4 (clear), 1 and 7.
    badCode = badCode.left(data + 1) + QByteArray("\x02\xcc\x01\x00\x3b", 5);
    QTest::newRow("gif code beyond the table")
        << badCode << wholeOf(QSize(4, 2))
        << QList<QRgb>{qRgb(0, 200, 0), kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack};
    GifFile beyondTable = gif;
    // Three bits allow indices up to 7 while the table has four colours, so 7, 5 and 4 are valid
    // codes without a colour.
    beyondTable.codeSize = 3;
    beyondTable.indices = QByteArray("\x00\x07\x05\x04\x03\x02\x01\x00", 8);
    QTest::newRow("gif index past the colour table, shown white as by Qt")
        << gifBytes(beyondTable) << wholeOf(QSize(4, 2))
        << QList<QRgb>{qRgb(200, 0, 0), 0xffffffff,      0xffffffff,      0xffffffff,
                       qRgb(9, 9, 9),   qRgb(0, 0, 200), qRgb(0, 200, 0), qRgb(200, 0, 0)};
    // Qt's reader leaves the screen around a frame with colours of its own unset: black here.
    GifFile ownColours = gif;
    ownColours.frame = QRect(1, 0, 2, 1);
    ownColours.local = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
    // Entry 1 of the global table is green, so a decoder that painted the background here would
    // fail against the black expected.
    ownColours.background = 1;
    ownColours.indices = QByteArray("\x01\x00", 2);
    QTest::newRow("gif frame with colours of its own")
        << gifBytes(ownColours) << wholeOf(QSize(4, 2))
        << QList<QRgb>{kBlack, qRgb(4, 5, 6), qRgb(1, 2, 3), kBlack,
                       kBlack, kBlack,        kBlack,        kBlack};
    GifFile outside = gif;
    // Spans x 2 to 5 and y 1 to 2 on a 4 x 2 screen, so just its first two pixels fall inside:
    // index 0 (red) and index 1 (green), at the end of the lower row.
    outside.frame = QRect(2, 1, 4, 2);
    QTest::newRow("gif frame reaching past the screen")
        << gifBytes(outside) << wholeOf(QSize(4, 2))
        << QList<QRgb>{qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0),
                       qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(0, 200, 0)};
  }
  void damagedFilesShowWhatTheyHold() {
    QFETCH(QByteArray, file);
    QFETCH(RegionRequest, request);
    QFETCH(QList<QRgb>, firstRows);
    const std::optional<QImage> ours = ourDecode(file, request);
    QVERIFY2(ours.has_value(), "left to Qt's reader");
    QVERIFY(!ours->isNull());
    // A scaled size decides over a clip, and a clip over the natural size, which is the size the
    // image must have.
    const QSize size = request.scaledTo.isValid() ? request.scaledTo
                       : request.clip.isValid()   ? request.clip.size()
                                                  : request.natural;
    QCOMPARE(ours->size(), size);
    QList<QRgb> shown;
    // Turns the flat list into positions: at width 4, entry 5 is pixel (1, 1). The list may stop
    // before the image does; the cut BMP checks six of its nine pixels.
    for (qsizetype i = 0; i < firstRows.size(); ++i) {
      shown.append(
          ours->pixel(static_cast<int>(i % size.width()), static_cast<int>(i / size.width())));
    }
    QCOMPARE(shown, firstRows);
  }

  // What we do not read goes to Qt's reader as before: its own kinds, and headers we would have
  // to guess about.
  void leftToQt_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<RegionRequest>("request");
    BmpFile mono;
    mono.width = 8;
    mono.height = 2;
    mono.bitsPerPixel = 1;
    mono.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    mono.pixels = plainBmpRows({1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1}, 8, 1);
    // Scaling is what makes this one Qt's: the 1-bit file in showsWhatQtShows is decoded by us
    // when whole or clipped.
    RegionRequest monoScaled;
    monoScaled.natural = QSize(8, 2);
    monoScaled.scaledTo = QSize(4, 1);
    QTest::newRow("bmp 1-bit scaled") << bmpBytes(mono) << monoScaled;
    BmpFile planes = smallPalette8(plainBmpRows({0, 1, 2}, 3, 8), 3, 1);
    QByteArray twoPlanes = bmpBytes(planes);
    // The file header takes 14 bytes, then size, width and height take four each, so the plane
    // count starts at 14 + 12 = 26. The file is otherwise the valid one built above.
    twoPlanes[26] = 2;
    QTest::newRow("bmp of two planes") << twoPlanes << wholeOf(QSize(3, 1));
    BmpFile wideMasks;
    wideMasks.headerBytes = 124;
    wideMasks.width = 1;
    wideMasks.height = 1;
    wideMasks.bitsPerPixel = 32;
    wideMasks.compression = 3;
    wideMasks.masks = {0x3ff00000, 0xffc00, 0x3ff, 0};
    wideMasks.pixels = QByteArray(4, '\x7f');
    QTest::newRow("bmp 10-bit channels") << bmpBytes(wideMasks) << wholeOf(QSize(1, 1));
    BmpFile overlapping = planes;
    // At four bytes an entry, 200 colours would take 800 bytes where three entries are stored.
    overlapping.colours = 200;  // a palette running into the pixels
    QTest::newRow("bmp palette overlapping the pixels")
        << bmpBytes(overlapping) << wholeOf(QSize(3, 1));
    // The header says 3 x 1 and the request 4 x 1. Coordinates meant for one size make no sense in
    // the other, so the decoder must decline.
    QTest::newRow("bmp of another size than loaded") << bmpBytes(planes) << wholeOf(QSize(4, 1));
    GifFile noColours;
    noColours.screen = QSize(2, 1);
    noColours.frame = QRect(0, 0, 2, 1);
    // Given by hand because there is no colour table to derive it from.
    noColours.codeSize = 2;
    noColours.indices = QByteArray(2, '\1');
    QTest::newRow("gif without colours") << gifBytes(noColours) << wholeOf(QSize(2, 1));
    QTest::newRow("gif without a frame")
        << QByteArray("GIF89a\x02\x00\x01\x00\x00\x00\x00\x3b", 14) << wholeOf(QSize(2, 1));
    QTest::newRow("png") << savedPng() << wholeOf(QSize(2, 2));
  }
  void leftToQt() {
    QFETCH(QByteArray, file);
    QFETCH(RegionRequest, request);
    QVERIFY(!ourDecode(file, request).has_value());
  }
};

QTEST_GUILESS_MAIN(RegionDecoderTest)
#include "RegionDecoderTest.moc"

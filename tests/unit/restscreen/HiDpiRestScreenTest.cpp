// The rest screen at a scale factor: CTest runs this test once for each QT_SCALE_FACTOR in
// tests/unit/restscreen/CMakeLists.txt. Whatever the factor, a raster picture shows one picture
// pixel to one screen pixel, a metafile at its physical size, and tiles cover the screen's
// pixels without seams.
#include "base/ErrorReporter.h"
#include "picture/ScreenPixels.h"
#include "platform/FormSlot.h"
#include "platform/ImageControl.h"
#include "restscreen/RestScreen.h"
#include "startup/AppState.h"
#include "support/FakeRestPicture.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"
#include "unit/wmf/WmfWriter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace lullet;

namespace {

// Pixels of one colour alternating with another, the pattern that any resampling blurs into grey.
QImage checks(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return image;
}

// Every pixel different from the next one, so a tile placed one pixel off shows.
QImage numbered(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 77));
  }
  return image;
}

constexpr QRgb kBackground = 0xff123456;

// The rest screen as the screen shows it: its own pixels, at its device pixel ratio.
QImage shot(Saver& saver) {
  const double ratio = saver.devicePixelRatioF();
  QImage canvas(LogicalSizeCovering(saver.size(), 1.0 / ratio), QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  QPalette palette = saver.palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(kBackground));
  saver.setPalette(palette);
  saver.render(&canvas);
  canvas.setDevicePixelRatio(1.0);
  return canvas;
}

QRect drawnArea(const QImage& shot) {
  QRect drawn;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      if (line[x] != kBackground) drawn |= QRect(x, y, 1, 1);
    }
  }
  return drawn;
}

}  // namespace

class HiDpiRestScreenTest : public QObject {
  Q_OBJECT

  test::TempAppFolder folder;
  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  test::FakeRestPicture source;
  AppState state;
  std::unique_ptr<FormRegistry> registry;
  std::unique_ptr<FormSlot<Saver>> slot;
  double scale = 1;

 private slots:
  void initTestCase() {
    scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
    QVERIFY(checks(640, 400).save(folder.filePath(QStringLiteral("checks.bmp")), "BMP"));
    QVERIFY(checks(201, 99).save(folder.filePath(QStringLiteral("odd.bmp")), "BMP"));
    QVERIFY(numbered(97, 61).save(folder.filePath(QStringLiteral("tile.bmp")), "BMP"));
    // Two inches by one: 2880 x 1440 twips, all of it red.
    wmf::test::WmfWriter wmf(2880, 1440);
    wmf.setWindowOrg(0, 0).setWindowExt(2880, 1440);
    wmf.createBrush(0, qRgb(255, 0, 0)).selectObject(0);
    wmf.createPen(5, 0, qRgb(0, 0, 0)).selectObject(1);
    wmf.rectangle(0, 0, 2880, 1440);
    QVERIFY(folder.writeBytes(QStringLiteral("inches.wmf"), wmf.bytes()));
  }

  void init() {
    state = AppState{};
    source = test::FakeRestPicture{};
    source.folder = folder.path();
    registry = std::make_unique<FormRegistry>([] {});
    slot = std::make_unique<FormSlot<Saver>>(*registry, errors, [this] {
      return std::make_unique<Saver>(Saver::Services{state, dialogs, errors, source, source},
                                     Units(96, 96));
    });
  }
  void cleanup() {
    slot.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void centredPictureIsItsOwnPixels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("640x400") << "checks.bmp" << QSize(640, 400);
    QTest::newRow("odd sizes") << "odd.bmp" << QSize(201, 99);
  }
  void centredPictureIsItsOwnPixels() {
    QFETCH(QString, file);
    QFETCH(QSize, pixels);
    source.file = file;
    const QImage screen = shot(slot->get());
    const QRect drawn = drawnArea(screen);
    QCOMPARE(drawn.size(), pixels);
    // Centred on the screen, to within the logical pixel the window is placed by.
    QVERIFY(qAbs(drawn.center().x() - screen.width() / 2) <= scale + 0.5);
    QVERIFY(qAbs(drawn.center().y() - screen.height() / 2) <= scale + 0.5);
    // Pixel for pixel the picture: nothing blurred, nothing doubled.
    const QImage expected = checks(pixels.width(), pixels.height());
    QCOMPARE(screen.copy(drawn), expected);
  }

  void metafileAtItsPhysicalSize() {
    source.file = QStringLiteral("inches.wmf");
    Saver& saver = slot->get();
    const ScreenPixels pixels = ScreenPixels::of(saver.screen());
    // The offscreen screen claims 800 pixels on 203.2 mm: 100 device pixels to the inch at every
    // scale factor.
    QCOMPARE(qRound(pixels.perInchX), 100);
    QCOMPARE(drawnArea(shot(saver)).size(), QSize(200, 100));
  }

  void tilesCoverEveryPixelOnce() {
    source.file = QStringLiteral("tile.bmp");
    source.center = kFalse;
    source.wallpaper = kTrue;
    const QImage screen = shot(slot->get());
    const QImage tile = numbered(97, 61);
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (screen.pixel(x, y) != tile.pixel(x % 97, y % 61)) {
          QFAIL(qPrintable(QStringLiteral("screen pixel %1,%2 is not tile pixel %3,%4")
                               .arg(x)
                               .arg(y)
                               .arg(x % 97)
                               .arg(y % 61)));
        }
      }
    }
  }
};

QTEST_MAIN(HiDpiRestScreenTest)
#include "HiDpiRestScreenTest.moc"

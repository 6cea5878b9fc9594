// When a rest's picture may be prepared ahead, when the prepared one is still good at the rest,
// and which region of it is decoded.
#include "restscreen/RestPicturePlan.h"

#include <QtTest>

using namespace lullet;

// Makes the key a Qt metatype, so that it can be a data column and be read back by QFETCH.
Q_DECLARE_METATYPE(lullet::RestPictureKey)

namespace {

// A key that passes both rules tested below: a named picture of known size, centred and not tiled,
// on one screen. Each call builds an equal key, so the prepared key in whatTheRestFinds() matches
// the one its rows start from.
RestPictureKey baseKey() {
  RestPictureKey key;
  key.path = QStringLiteral("/pictures/Photo.jpg");
  key.fileSize = 1234567;
  key.modified = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
  key.centerImage = kTrue;
  key.wallpaperImage = kFalse;
  key.screens = {ScreenShape{QSize(1280, 800), 1.0}};
  return key;
}

}  // namespace

class RestPicturePlanTest : public QObject {
  Q_OBJECT

 private slots:
  void whatTheRestFinds_data() {
    QTest::addColumn<RestPictureKey>("atRest");
    QTest::addColumn<bool>("good");
    const RestPictureKey base = baseKey();
    QTest::newRow("nothing changed") << base << true;
    // k goes back to base before each change, so a row differs from the prepared key in one field
    // and its failure points at that field.
    RestPictureKey k = base;
    k.path = QStringLiteral("/pictures/Other.jpg");
    QTest::newRow("another picture selected") << k << false;
    k = base;
    k.path.clear();
    QTest::newRow("nothing selected") << k << false;
    k = base;
    k.fileSize += 1;
    QTest::newRow("file rewritten, other size") << k << false;
    k = base;
    // One millisecond has to be enough: with the size unchanged the time alone tells of the
    // rewrite, so times may not be compared in whole seconds.
    k.modified = k.modified.addMSecs(1);
    QTest::newRow("file rewritten, same size") << k << false;
    k = base;
    k.fileSize = -1;
    QTest::newRow("file gone") << k << false;
    k = base;
    k.screens.append(ScreenShape{QSize(1920, 1080), 1.0});
    QTest::newRow("monitor added") << k << false;
    k = base;
    k.screens = {ScreenShape{QSize(1920, 1080), 1.0}};
    QTest::newRow("monitor resized") << k << false;
    k = base;
    k.screens = {ScreenShape{QSize(1280, 800), 2.0}};
    QTest::newRow("other scale factor") << k << false;
    k = base;
    k.centerImage = kFalse;
    QTest::newRow("centre option off") << k << false;
    k = base;
    k.wallpaperImage = kTrue;
    QTest::newRow("wallpaper option on") << k << false;
  }
  void whatTheRestFinds() {
    QFETCH(RestPictureKey, atRest);
    QFETCH(bool, good);
    QCOMPARE(PreparedStillGood(baseKey(), atRest), good);
  }

  void nothingPreparedIsNeverGood() {
    // Two default keys hold the same values, so a plain comparison would call them a match. The
    // check has to turn down a key that names no prepared picture as well.
    QVERIFY(!PreparedStillGood(RestPictureKey(), RestPictureKey()));
  }

  void whatCanBePreparedAhead_data() {
    QTest::addColumn<bool>("random");
    QTest::addColumn<RestPictureKey>("key");
    QTest::addColumn<bool>("can");
    const RestPictureKey base = baseKey();
    QTest::newRow("selected picture, centred") << false << base << true;
    // The key is the one accepted in the row above, so the refusal comes from the random flag
    // alone.
    QTest::newRow("random choice: drawn only at the rest") << true << base << false;
    RestPictureKey k = base;
    k.path.clear();
    QTest::newRow("no picture") << false << k << false;
    k = base;
    k.fileSize = -1;
    QTest::newRow("missing file") << false << k << false;
    k = base;
    k.wallpaperImage = kTrue;
    QTest::newRow("tiled") << false << k << false;
    k = base;
    k.centerImage = kFalse;
    QTest::newRow("neither centred nor tiled") << false << k << false;
    k = base;
    k.screens.clear();
    QTest::newRow("no screen") << false << k << false;
  }
  void whatCanBePreparedAhead() {
    QFETCH(bool, random);
    QFETCH(RestPictureKey, key);
    QFETCH(bool, can);
    QCOMPARE(CanPrepareAhead(random, key), can);
  }

  void partDecoded_data() {
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QList<ScreenShape>>("screens");
    QTest::addColumn<QRect>("region");
    const QList<ScreenShape> one{ScreenShape{QSize(1280, 800), 1.0}};
    QTest::newRow("smaller than the screen: all of it")
        << QSize(640, 480) << one << QRect(0, 0, 640, 480);
    // The region is the screen's 1280x800 plus 8 pixels each way, centred: (6000 - 1288) / 2 =
    // 2356 and (4000 - 808) / 2 = 1596.
    QTest::newRow("larger: the screen's worth around its centre")
        << QSize(6000, 4000) << one << QRect(2356, 1596, 1288, 808);
    // Each axis is cut on its own: the width to 1288, starting at (3000 - 1288) / 2 = 856, while
    // the height of 500 is below 808 and stays whole.
    QTest::newRow("wider only") << QSize(3000, 500) << one << QRect(856, 0, 1288, 500);
    QTest::newRow("two monitors: the larger one's worth")
        << QSize(6000, 4000)
        << QList<ScreenShape>{ScreenShape{QSize(1280, 800), 1.0},
                              ScreenShape{QSize(1920, 1080), 1.0}}
        << QRect(2036, 1456, 1928, 1088);
    // 853 x 1.5 = 1279.5 and 533 x 1.5 = 799.5 have to come out as 1280 and 800; cutting off the
    // fraction would leave the region a pixel short.
    QTest::newRow("scale factor 1.5: its device pixels")
        << QSize(6000, 4000) << QList<ScreenShape>{ScreenShape{QSize(853, 533), 1.5}}
        << QRect(2356, 1596, 1288, 808);
  }
  void partDecoded() {
    QFETCH(QSize, pixels);
    QFETCH(QList<ScreenShape>, screens);
    QFETCH(QRect, region);
    QCOMPARE(CentredRegionOnScreens(pixels, screens), region);
  }
};

QTEST_GUILESS_MAIN(RestPicturePlanTest)
#include "RestPicturePlanTest.moc"

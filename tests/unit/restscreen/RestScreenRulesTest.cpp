// Where the centred picture goes, when it shows, and when the rest screen refuses to close or
// comes back.
#include "restscreen/RestScreenRules.h"
#include "startup/AppState.h"

#include <QtTest>

using namespace lullet;

class RestScreenRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each expected side is the picture's divided by 1.75, and left and top are half of what the
  // screen has over, negative when the picture is larger. In the first row 5250 / 1.75 = 3000 and
  // (15360 - 3000) / 2 = 6180.
  void centredImageBox_data() {
    QTest::addColumn<double>("screenW");
    QTest::addColumn<double>("screenH");
    QTest::addColumn<int>("pictureW");
    QTest::addColumn<int>("pictureH");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::newRow("1024x768 screen")
        << 15360.0 << 11520.0 << 5250 << 3150 << 6180.f << 4860.f << 3000.f << 1800.f;
    // 4000 x 3000 pixels at 96 dpi: larger than the screen, cut off on all four sides.
    QTest::newRow("larger than the screen") << 15360.0 << 11520.0 << 105833 << 79375 << -22558.0f
                                            << -16918.57f << 60476.0f << 45357.14f;
    // A picture of zero size is valid input: the box shrinks to nothing at the middle of the
    // screen, 19200 / 2 = 9600 and 15360 / 2 = 7680.
    QTest::newRow("no picture") << 19200.0 << 15360.0 << 0 << 0 << 9600.f << 7680.f << 0.f << 0.f;
  }
  void centredImageBox() {
    QFETCH(double, screenW);
    QFETCH(double, screenH);
    QFETCH(int, pictureW);
    QFETCH(int, pictureH);
    QFETCH(float, left);
    QFETCH(float, top);
    QFETCH(float, width);
    QFETCH(float, height);
    const ImageBox box = CentredImageBox(screenW, screenH, pictureW, pictureH);
    // Half a unit leaves room for float rounding. The message carries the value found, which a
    // bare QVERIFY would not show.
    QVERIFY2(qAbs(box.width - width) < 0.5f, qPrintable(QString::number(box.width)));
    QVERIFY2(qAbs(box.height - height) < 0.5f, qPrintable(QString::number(box.height)));
    QVERIFY2(qAbs(box.left - left) < 0.5f, qPrintable(QString::number(box.left)));
    QVERIFY2(qAbs(box.top - top) < 0.5f, qPrintable(QString::number(box.top)));
  }

  // Flags are -1 for true and 0 for false. The picture shows only with centre set and wallpaper
  // clear, so when both are set the wallpaper wins.
  void visibility_data() {
    QTest::addColumn<int>("center");
    QTest::addColumn<int>("wallpaper");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Center Image") << -1 << 0 << true;
    QTest::newRow("Wallpaper Image") << 0 << -1 << false;
    QTest::newRow("both false") << 0 << 0 << false;
    QTest::newRow("both true") << -1 << -1 << false;
  }
  void visibility() {
    QFETCH(int, center);
    QFETCH(int, wallpaper);
    QFETCH(bool, visible);
    QCOMPARE(CentredImageVisible(static_cast<Int16>(center), static_cast<Int16>(wallpaper)),
             visible);
  }

  void closeGuard_data() {
    QTest::addColumn<int>("resting");
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<int>("unlocked");
    QTest::addColumn<bool>("refused");
    QTest::newRow("protected rest") << -1 << "True" << 0 << true;
    // Entering the password does not lift the refusal: only Unlocked differs from the row above
    // and the answer is the same, so the outcome rests on Resting and ProtectedMode.
    QTest::newRow("protected rest, password entered") << -1 << "True" << -1 << true;
    QTest::newRow("unprotected rest") << -1 << "False" << 0 << false;
    QTest::newRow("preview in protected mode") << 0 << "True" << 0 << false;
    // ProtectedMode has to match letter for letter: "true" does not count as "True", so closing is
    // let through.
    QTest::newRow("other letter case") << -1 << "true" << 0 << false;
  }
  void closeGuard() {
    QFETCH(int, resting);
    QFETCH(QString, protectedMode);
    QFETCH(int, unlocked);
    QFETCH(bool, refused);
    AppState state;
    state.Resting = static_cast<Int16>(resting);
    state.ProtectedMode = protectedMode;
    state.Unlocked = static_cast<Int16>(unlocked);
    QCOMPARE(RestScreenCloseRefused(state), refused);
    // A rest screen that may not be closed comes back when its window is destroyed from outside;
    // any other loses its window as if closed.
    QCOMPARE(RestScreenComesBack(state), refused);
  }
};

QTEST_MAIN(RestScreenRulesTest)
#include "RestScreenRulesTest.moc"

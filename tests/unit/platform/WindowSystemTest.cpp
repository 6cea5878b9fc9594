// Which Qt platform plugins stand for Wayland.
#include "platform/WindowSystem.h"

#include <QtTest>

class WindowSystemTest : public QObject {
  Q_OBJECT

 private slots:
  void waylandPlatforms_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("wayland");
    QTest::addRow("wayland") << "wayland" << true;
    // The name with a suffix counts too, so comparing with "wayland" alone would not do.
    QTest::addRow("wayland with EGL") << "wayland-egl" << true;
    QTest::addRow("X11") << "xcb" << false;
    QTest::addRow("offscreen") << "offscreen" << false;
    // An empty platform name must give a plain no.
    QTest::addRow("none") << "" << false;
  }
  void waylandPlatforms() {
    QFETCH(QString, platform);
    QFETCH(bool, wayland);
    QCOMPARE(lullet::isWaylandPlatform(platform), wayland);
  }

  // Depends on where the tests run: started under a Wayland platform plugin, this one fails.
  void theTestRunIsNotOnWayland() { QVERIFY(!lullet::isWayland()); }
};

QTEST_MAIN(WindowSystemTest)
#include "WindowSystemTest.moc"

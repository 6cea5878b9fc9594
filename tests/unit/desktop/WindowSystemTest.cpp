// Which Qt platform plugins stand for Wayland, and which one the program asks for.
#include "desktop/PlatformChoice.h"
#include "desktop/WindowSystem.h"

#include <QtTest>

// The first two tests give plain values to the functions and depend on no display; the last asks
// about the running program itself.
class WindowSystemTest : public QObject {
  Q_OBJECT

 private slots:
  // The name may carry a suffix, as in "wayland-egl", so comparing with "wayland" alone would miss
  // a Wayland platform. An empty name is not Wayland.
  void waylandPlatforms_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("wayland");
    QTest::addRow("wayland") << "wayland" << true;
    QTest::addRow("wayland with EGL") << "wayland-egl" << true;
    QTest::addRow("X11") << "xcb" << false;
    QTest::addRow("offscreen") << "offscreen" << false;
    QTest::addRow("none") << "" << false;
  }
  void waylandPlatforms() {
    QFETCH(QString, platform);
    QFETCH(bool, wayland);
    QCOMPARE(lullet::isWaylandPlatform(platform), wayland);
  }

  // The answer is "xcb" when the session looks like Wayland, an X display is there and the user
  // has named no platform. Otherwise it is empty: nothing is asked for.
  void platformChoice_data() {
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("chosen");
    QTest::addRow("Wayland session with XWayland") << ""
                                                   << "wayland-0"
                                                   << ":0"
                                                   << "wayland"
                                                   << "xcb";
    // A Wayland display is enough to tell the session without its type.
    QTest::addRow("Wayland display, no session type") << ""
                                                      << "wayland-0"
                                                      << ":1"
                                                      << ""
                                                      << "xcb";
    // So is the type without the display; either sign will do.
    QTest::addRow("Wayland session type, display unset") << ""
                                                         << ""
                                                         << ":0"
                                                         << "wayland"
                                                         << "xcb";
    // With no X display xcb could not connect, so it is not asked for.
    QTest::addRow("Wayland without XWayland") << ""
                                              << "wayland-0"
                                              << ""
                                              << "wayland"
                                              << "";
    // No sign of Wayland, so there is nothing to override.
    QTest::addRow("X11 session") << ""
                                 << ""
                                 << ":0"
                                 << "x11"
                                 << "";
    // A platform named by the user is left alone, even where this same session would otherwise get
    // xcb.
    QTest::addRow("the user's wayland") << "wayland"
                                        << "wayland-0"
                                        << ":0"
                                        << "wayland"
                                        << "";
    QTest::addRow("the user's xcb") << "xcb"
                                    << "wayland-0"
                                    << ":0"
                                    << "wayland"
                                    << "";
    QTest::addRow("the user's offscreen") << "offscreen"
                                          << ""
                                          << ""
                                          << ""
                                          << "";
    // A value of blanks only counts as unset, so the first row's answer comes back.
    QTest::addRow("blank QT_QPA_PLATFORM") << " "
                                           << "wayland-0"
                                           << ":0"
                                           << "wayland"
                                           << "xcb";
  }
  void platformChoice() {
    QFETCH(QString, qtPlatform);
    QFETCH(QString, wayland);
    QFETCH(QString, x11);
    QFETCH(QString, session);
    QFETCH(QString, chosen);
    // The braces fill the argument by position: the user's platform, Wayland display, X display,
    // session type. All four are byte arrays, so a swapped pair would still compile.
    QCOMPARE(lullet::ChooseQtPlatform(
                 {qtPlatform.toUtf8(), wayland.toUtf8(), x11.toUtf8(), session.toUtf8()}),
             chosen.toUtf8());
  }

  // isWayland takes no platform name, so the answer depends on how the test is run; started on a
  // Wayland platform, this test fails.
  void theTestRunIsNotOnWayland() { QVERIFY(!lullet::isWayland()); }
};

// Not the guiless main: the last test needs an application that has a platform.
QTEST_MAIN(WindowSystemTest)
#include "WindowSystemTest.moc"

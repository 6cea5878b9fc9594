// Which idle source speaks for a session, and the X server's source where no server answers.
#include "away/SessionIdleSource.h"
#include "away/X11IdleSource.h"

#include <QtTest>

using namespace lullet;

class SessionIdleSourceTest : public QObject {
  Q_OBJECT

 private slots:
  void chosenBySession_data() {
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("expectX11");
    QTest::newRow("X11 session") << "x11" << false << true << true;
    // XWayland sees only its own clients' input.
    QTest::newRow("Wayland session with XWayland") << "wayland" << true << true << false;
    QTest::newRow("Wayland session, no Wayland display set") << "wayland" << false << true << false;
    QTest::newRow("X11 session with a stray Wayland display") << "x11" << true << true << true;
    QTest::newRow("untold, X display only") << "" << false << true << true;
    QTest::newRow("untold, Wayland and X displays") << "" << true << true << false;
    QTest::newRow("tty, X display") << "tty" << false << true << true;
    QTest::newRow("X11 session without a display") << "x11" << false << false << false;
    QTest::newRow("nothing") << "" << false << false << false;
  }
  void chosenBySession() {
    QFETCH(QString, sessionType);
    QFETCH(bool, wayland);
    QFETCH(bool, x11);
    QFETCH(bool, expectX11);
    QCOMPARE(idleSourceFor(SessionFacts{sessionType, wayland, x11}),
             expectX11 ? IdleSourceKind::X11 : IdleSourceKind::None);
  }

  void theSessionsSourcesFollowTheEnvironment() {
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    const IdleSources sources = IdleSources::ofSession();
    QVERIFY(!sources.offered());
    QVERIFY(!sources.open());
    qputenv("XDG_SESSION_TYPE", "x11");
    // A display that no server answers: offered by the session, but the source can't answer.
    qputenv("DISPLAY", "unix:/nonexistent/lullet-no-x-server");
    QVERIFY(sources.offered());
    const std::unique_ptr<IdleSource> source = sources.open();
    QVERIFY(source);
    QVERIFY(!source->available());
    QVERIFY(!source->idleMs());
  }

  void noServerNoIdleCount() {
    X11IdleSource source("unix:/nonexistent/lullet-no-x-server");
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
  }
};

QTEST_GUILESS_MAIN(SessionIdleSourceTest)
#include "SessionIdleSourceTest.moc"

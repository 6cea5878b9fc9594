// Which idle source speaks for a session, and the X server's source where no server answers.
#include "away/GnomeIdleSource.h"
#include "away/LockedIdleSource.h"
#include "away/SessionIdleSource.h"
#include "away/X11IdleSource.h"

#include <QtTest>

using namespace lullet;

// The data tables carry the enum through Qt's meta-type system, so it is declared at global scope
// before addColumn and QFETCH name it.
Q_DECLARE_METATYPE(lullet::IdleSourceKind)

class SessionIdleSourceTest : public QObject {
  Q_OBJECT

 private slots:
  // A session type of x11 or wayland settles the matter, whichever displays are set. With another
  // type or none, the displays decide, and a Wayland display goes before an X one.
  void chosenBySession_data() {
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<IdleSourceKind>("expected");
    QTest::newRow("X11 session") << "x11" << false << true << "" << IdleSourceKind::X11;
    // XWayland sees only its own clients' input.
    QTest::newRow("Wayland session with XWayland")
        << "wayland" << true << true << "" << IdleSourceKind::Wayland;
    // Among desktop names only a GNOME entry changes the answer; KDE gets what the session type
    // gives.
    QTest::newRow("KDE on Wayland")
        << "wayland" << true << true << "KDE" << IdleSourceKind::Wayland;
    // The type outranks the displays: with only an X display set the answer is still Wayland,
    // since that display would be XWayland's.
    QTest::newRow("Wayland session, no Wayland display set")
        << "wayland" << false << true << "" << IdleSourceKind::Wayland;
    // Mutter offers no Wayland idle protocol.
    QTest::newRow("GNOME on Wayland")
        << "wayland" << true << true << "ubuntu:GNOME" << IdleSourceKind::Mutter;
    // The opposite case: type x11 wins over a Wayland display that happens to be set.
    QTest::newRow("X11 session with a stray Wayland display")
        << "x11" << true << true << "" << IdleSourceKind::X11;
    QTest::newRow("untold, X display only") << "" << false << true << "" << IdleSourceKind::X11;
    // An X display next to a Wayland one may well be XWayland's, so it is used only when it stands
    // alone, as in the row before.
    QTest::newRow("untold, Wayland and X displays")
        << "" << true << true << "" << IdleSourceKind::Wayland;
    // "tty" names no window system, so it is treated like an empty type and the displays are
    // looked at.
    QTest::newRow("tty, X display") << "tty" << false << true << "" << IdleSourceKind::X11;
    // sway started from a console login.
    QTest::newRow("tty, Wayland display")
        << "tty" << true << false << "sway" << IdleSourceKind::Wayland;
    // An x11 type needs its display: without one the answer is None, whereas a wayland type stands
    // without a display being set.
    QTest::newRow("X11 session without a display")
        << "x11" << false << false << "" << IdleSourceKind::None;
    QTest::newRow("nothing") << "" << false << false << "" << IdleSourceKind::None;
  }
  // SessionFacts is filled by position: type, Wayland display, X display, desktop. The two flags
  // are both bool, so swapping them would compile and quietly test the wrong thing.
  void chosenBySession() {
    QFETCH(QString, sessionType);
    QFETCH(bool, wayland);
    QFETCH(bool, x11);
    QFETCH(QString, desktop);
    QFETCH(IdleSourceKind, expected);
    QCOMPARE(idleSourceFor(SessionFacts{sessionType, wayland, x11, desktop}), expected);
  }

  // GNOME's compositor counts everyone's input, where XWayland sees only X clients'.
  void chosenByDesktop_data() {
    QTest::addColumn<QString>("desktops");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<IdleSourceKind>("expected");
    QTest::newRow("GNOME on Wayland") << "GNOME"
                                      << "wayland" << true << true << IdleSourceKind::Mutter;
    QTest::newRow("GNOME on X11") << "GNOME"
                                  << "x11" << false << true << IdleSourceKind::Mutter;
    // The desktop is a list parted by colons, and GNOME may stand at any place in it, here the
    // second.
    QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                    << "wayland" << true << true << IdleSourceKind::Mutter;
    QTest::newRow("GNOME Classic") << "GNOME-Classic:GNOME"
                                   << "x11" << false << true << IdleSourceKind::Mutter;
    // The desktop alone is enough for Mutter: no session type and no X display are needed.
    QTest::newRow("GNOME, session untold") << "GNOME"
                                           << "" << true << false << IdleSourceKind::Mutter;
    QTest::newRow("KDE on X11 stays X11") << "KDE"
                                          << "x11" << false << true << IdleSourceKind::X11;
    QTest::newRow("KDE on Wayland") << "KDE"
                                    << "wayland" << true << true << IdleSourceKind::Wayland;
    // Entries are compared whole, so a test for a leading "GNOME" would wrongly pick Mutter here.
    QTest::newRow("a name that only begins with GNOME")
        << "GNOME-Flashback"
        << "x11" << false << true << IdleSourceKind::X11;
    QTest::newRow("names are told exactly") << "gnome"
                                            << "x11" << false << true << IdleSourceKind::X11;
    QTest::newRow("XFCE on X11") << "XFCE"
                                 << "x11" << false << true << IdleSourceKind::X11;
  }
  // The desktops come first in this table but last in SessionFacts.
  void chosenByDesktop() {
    QFETCH(QString, desktops);
    QFETCH(QString, sessionType);
    QFETCH(bool, wayland);
    QFETCH(bool, x11);
    QFETCH(IdleSourceKind, expected);
    QCOMPARE(idleSourceFor(SessionFacts{sessionType, wayland, x11, desktops}), expected);
  }

  // The environment belongs to the whole process and is changed step by step here. One IdleSources
  // object is kept throughout, and its answers change with the variables, so it must read them
  // when asked and not when it is made. The desktop is cleared first, or a developer's own GNOME
  // session would turn every step into Mutter's.
  void theSessionsSourcesFollowTheEnvironment() {
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_SESSION_TYPE", "tty");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    const IdleSources sources = IdleSources::ofSession();
    QVERIFY(!sources.offered());
    QVERIFY(!sources.open());
    qputenv("XDG_SESSION_TYPE", "x11");
    // A display that no server answers: offered by the session, but the source can't answer.
    qputenv("DISPLAY", "unix:/nonexistent/lullet-no-x-server");
    // For X11, being offered doesn't depend on a server answering; that shows only in the opened
    // source.
    QVERIFY(sources.offered());
    std::unique_ptr<IdleSource> source = sources.open();
    QVERIFY(source);
    QVERIFY(!source->available());
    QVERIFY(!source->idleMs());
    // A Wayland session whose compositor does not answer: not offered, and the source opened
    // anyway can't answer.
    qputenv("XDG_SESSION_TYPE", "wayland");
    // DISPLAY is still set from the step before, yet there is no fall back to X11: the session
    // type says Wayland and its compositor is the one asked.
    qputenv("WAYLAND_DISPLAY", "lullet-no-compositor");
    QVERIFY(!sources.offered());
    source = sources.open();
    QVERIFY(source);
    QVERIFY(!source->available());
    QVERIFY(!source->idleMs());
  }

  // Sets each variable that its answer rests on, because whatever the earlier test put in the
  // environment is still there.
  void aGnomeSessionsSourceIsMutters() {
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    qputenv("XDG_SESSION_TYPE", "wayland");
    // No session bus: offered all the same, and the source opened answers nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lullet-no-bus");
    const IdleSources sources = IdleSources::ofSession();
    QVERIFY(sources.offered());
    const std::unique_ptr<IdleSource> source = sources.open();
    // Mutter's count of the input, with the session's lock.
    const auto* locked = dynamic_cast<LockedIdleSource*>(source.get());
    // A failed QVERIFY returns from the test, so the next line never dereferences a null pointer,
    // whether the source was missing or of another type.
    QVERIFY(locked);
    QVERIFY(dynamic_cast<const GnomeIdleSource*>(&locked->input()));
    QVERIFY(!source->available());
    QVERIFY(!source->idleMs());
  }

  // An empty result is not the same as zero: an optional holding 0 ms would count as true here and
  // fail the test.
  void noServerNoIdleCount() {
    X11IdleSource source("unix:/nonexistent/lullet-no-x-server");
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
  }
};

QTEST_GUILESS_MAIN(SessionIdleSourceTest)
#include "SessionIdleSourceTest.moc"

// The lock and sleep watches against stand-in services on a bus of the test's own: logind's
// session found by its id or by the process, its LockedHint read and followed, the screen savers'
// GetActive and ActiveChanged at each of their addresses, PrepareForSleep, and each service going
// away and coming back.
#include "away/LockWatch.h"
#include "away/LogindSleepWatch.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace lullet;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
// Both lookups answer with this path and the session is registered at it, so the two have to
// agree.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

// A bus daemon of the test's own, so that neither the machine's buses nor the user's are touched.
class PrivateBus {
 public:
  // Leaves the address empty if the config cannot be written or the daemon prints nothing, and
  // up() then tells the test. Callers have to ask it before they connect.
  PrivateBus() {
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    // The socket lies in the temporary folder. Any connection may own any name, since the tests
    // take the names of system services.
    file.write(QStringLiteral("<busconfig><type>session</type>"
                              "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\"/>"
                              "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                              "</busconfig>")
                   .arg(folder_.path())
                   .toUtf8());
    // Closed first, so that the daemon finds the whole text on disk.
    file.close();
    // Without forking the daemon stays the child of this QProcess, so that kill() in the
    // destructor reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    // The address may come in pieces, so output is gathered until its line ends. A wait that times
    // out after 10 seconds, or a daemon that exits, ends the loop too.
    while (daemon_.waitForReadyRead(10000)) {
      address_ += QString::fromUtf8(daemon_.readAllStandardOutput());
      if (address_.contains(QLatin1Char('\n'))) break;
    }
    address_ = address_.trimmed();
  }
  // Connections are closed by name because Qt keeps them in a table for the whole process: the
  // next test uses the same names and must get connections to its own bus.
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool up() const { return !address_.isEmpty(); }
  QDBusConnection connect(const QString& name) {
    // Noted before connecting, so that the destructor lets go of the name even if the connection
    // failed.
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// logind's manager: which lookup was asked for.
class StandInManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  QStringList asked;

 public slots:
  // Both lookups give the same session whatever they are asked, so only `asked` shows which one
  // the watch chose.
  Q_SCRIPTABLE QDBusObjectPath GetSession(const QString& id) {
    asked << QStringLiteral("GetSession ") + id;
    return QDBusObjectPath(kSessionPath);
  }
  Q_SCRIPTABLE QDBusObjectPath GetSessionByPID(uint pid) {
    asked << QStringLiteral("GetSessionByPID %1").arg(pid);
    return QDBusObjectPath(kSessionPath);
  }
};

// Changing `locked` announces nothing by itself: a reader of the property sees the new value, but
// a follower needs the signal from sendLockedHint().
class StandInSession : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
  Q_PROPERTY(bool LockedHint READ lockedHint)

 public:
  bool lockedHint() const { return locked; }
  bool locked = false;
};

// Answers GetActive only; ActiveChanged is sent by hand with sendSignal(), which leaves `active`
// as it is.
class StandInSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  bool active = false;

 public slots:
  Q_SCRIPTABLE bool GetActive() { return active; }
};

}  // namespace

class LogindWatchTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<StandInManager> manager;
  std::unique_ptr<StandInSession> session;
  QDBusConnection services{QString()};
  QDBusConnection watched{QString()};

  // logind on its own connection, as a service is; `locked` as the session starts.
  void startLogind(bool locked) {
    session->locked = locked;
    // The objects are registered before the name: once the name has an owner a watch may call at
    // once, and has to find them there.
    QVERIFY(services.registerObject(QStringLiteral("/org/freedesktop/login1"), manager.get(),
                                    QDBusConnection::ExportScriptableSlots));
    QVERIFY(
        services.registerObject(kSessionPath, session.get(), QDBusConnection::ExportAllProperties));
    QVERIFY(services.registerService(kLogind));
  }
  void stopLogind() {
    // The name goes first, the reverse of the start, so that the service is gone before its
    // objects are.
    services.unregisterService(kLogind);
    services.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    services.unregisterObject(kSessionPath);
  }
  void sendLockedHint(bool locked) {
    // The property is changed along with the signal, so that a read and the signal tell the same.
    session->locked = locked;
    QDBusMessage changed =
        QDBusMessage::createSignal(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The standard arguments of PropertiesChanged: the interface, the values that changed, and the
    // names of those changed without a value, here none.
    changed << QStringLiteral("org.freedesktop.login1.Session")
            << QVariantMap{{QStringLiteral("LockedHint"), locked}} << QStringList();
    QVERIFY(services.send(changed));
  }
  void sendSignal(const QString& path, const QString& interface, const QString& name, bool value) {
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal << value;
    QVERIFY(services.send(signal));
  }

 private slots:
  void init() {
    bus = std::make_unique<PrivateBus>();
    // A failure in init() makes Qt Test skip the test function, so the tests may count on both
    // connections.
    QVERIFY2(bus->up(), "no bus daemon");
    services = bus->connect(QStringLiteral("services"));
    watched = bus->connect(QStringLiteral("watched"));
    QVERIFY(services.isConnected() && watched.isConnected());
    manager = std::make_unique<StandInManager>();
    session = std::make_unique<StandInSession>();
  }
  void cleanup() {
    services = QDBusConnection(QString());
    watched = QDBusConnection(QString());
    bus.reset();
    manager.reset();
    session.reset();
  }

  // The session's own object, by its id where the environment gives one, else by the process.
  void lockedHintFollowed_data() {
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("lookup");
    QTest::newRow("by id") << "c7"
                           << "GetSession c7";
    // The watch runs in the test's own process, so this is the process id it should ask with.
    QTest::newRow("by process") << "" << QStringLiteral("GetSessionByPID %1").arg(getpid());
  }
  void lockedHintFollowed() {
    QFETCH(QString, sessionId);
    QFETCH(QString, lookup);
    // Locked from the start and with no signal sent, so the first check passes only if the watch
    // read LockedHint itself.
    startLogind(true);
    // The name belongs to the connection that sends ActiveChanged further down, so the signal
    // comes from the service's owner. No object stands behind it to answer GetActive.
    QVERIFY(services.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    LockWatch lock(watched, watched, sessionId);
    QTRY_VERIFY(lock.locked());
    // Compares the whole list, so a second lookup would fail as well as a wrong one.
    QCOMPARE(manager->asked, QStringList{lookup});
    QVERIFY(lock.lockedForMs().has_value());
    sendLockedHint(false);
    QTRY_VERIFY(!lock.locked());
    QVERIFY(!lock.lockedForMs().has_value());
    // Another session's change, or another interface's, is not this session's: they come
    // before a screen saver's lock and unlock, and once that is over nothing is left locked.
    QDBusMessage other = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1/session/c8"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The right interface, but on the path of session c8.
    other << QStringLiteral("org.freedesktop.login1.Session")
          << QVariantMap{{QStringLiteral("LockedHint"), true}} << QStringList();
    QVERIFY(services.send(other));
    QDBusMessage user =
        QDBusMessage::createSignal(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The right path this time, but the changed interface named is the user's.
    user << QStringLiteral("org.freedesktop.login1.User")
         << QVariantMap{{QStringLiteral("LockedHint"), true}} << QStringList();
    QVERIFY(services.send(user));
    const QString saver = QStringLiteral("/org/gnome/ScreenSaver");
    sendSignal(saver, QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"),
               true);
    // D-Bus keeps the order of messages from one sender, so once the saver's lock shows, the two
    // foreign signals have been delivered as well.
    QTRY_VERIFY(lock.locked());
    sendSignal(saver, QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"),
               false);
    // This is where a foreign signal wrongly taken would show: logind's side would still count as
    // locked after the saver let go.
    QTRY_VERIFY(!lock.locked());
    // Back locked by logind.
    sendLockedHint(true);
    QTRY_VERIFY(lock.locked());
  }

  // logind gone: unlocked, as nobody says otherwise; back, its session is looked up again.
  void logindGoneAndBack() {
    startLogind(true);
    LockWatch lock(watched, watched, QStringLiteral("c7"));
    QTRY_VERIFY(lock.locked());
    stopLogind();
    QTRY_VERIFY(!lock.locked());
    startLogind(true);
    QTRY_VERIFY(lock.locked());
    // One lookup for each start: the manager outlives stopLogind(), so its list adds up over both.
    QCOMPARE(manager->asked.size(), 2);
  }

  void screenSaverFollowed_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::newRow("GNOME") << "org.gnome.ScreenSaver"
                           << "/org/gnome/ScreenSaver"
                           << "org.gnome.ScreenSaver";
    QTest::newRow("freedesktop") << "org.freedesktop.ScreenSaver"
                                 << "/org/freedesktop/ScreenSaver"
                                 << "org.freedesktop.ScreenSaver";
    // Same service and interface as the row above; only the path differs, and the watch has to ask
    // and listen there too.
    QTest::newRow("freedesktop, short path") << "org.freedesktop.ScreenSaver"
                                             << "/ScreenSaver"
                                             << "org.freedesktop.ScreenSaver";
  }
  void screenSaverFollowed() {
    QFETCH(QString, service);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    StandInSaver saver;
    saver.active = true;
    // The interface is named here because the class declares the freedesktop one, while the GNOME
    // row needs its own.
    QVERIFY(
        services.registerObject(path, interface, &saver, QDBusConnection::ExportScriptableSlots));
    QVERIFY(services.registerService(service));
    // No logind on this bus: the savers alone tell.
    LockWatch lock(watched, watched, QStringLiteral("c7"));
    // No signal has been sent yet, so this can only come from GetActive.
    QTRY_VERIFY(lock.locked());
    sendSignal(path, interface, QStringLiteral("ActiveChanged"), false);
    QTRY_VERIFY(!lock.locked());
    sendSignal(path, interface, QStringLiteral("ActiveChanged"), true);
    QTRY_VERIFY(lock.locked());
    // Gone while active: unlocked until it is back and says so.
    services.unregisterService(service);
    QTRY_VERIFY(!lock.locked());
    // Only the name went away: the object is still registered and `active` still true, so the
    // watch learns of the lock by asking again.
    QVERIFY(services.registerService(service));
    QTRY_VERIFY(lock.locked());
  }

  void sleepHoldsAndCounts() {
    // Moves only when the test moves it, so the time slept can be compared exactly however long
    // the bus takes.
    qint64 clockMs = 5000;
    startLogind(false);
    LogindSleepWatch sleep(watched, [&clockMs] { return clockMs; });
    QVERIFY(!sleep.holding());
    sendSignal(QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
               true);
    // The signal has to arrive before the clock moves on, or the sleep would be counted from a
    // later start.
    QTRY_VERIFY(sleep.holding());
    clockMs += 90000;
    sendSignal(QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
               false);
    QTRY_VERIFY(!sleep.holding());
    // From 5000 to 95000 makes 90000. Taking the time also clears it, so that no sleep is counted
    // twice and the next call gives 0.
    QCOMPARE(sleep.takeSleptMs(), 90000);
    QCOMPARE(sleep.takeSleptMs(), 0);
    // logind gone while the machine was said to sleep: nobody is left to say it is back.
    sendSignal(QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
               true);
    QTRY_VERIFY(sleep.holding());
    clockMs += 4000;
    stopLogind();
    QTRY_VERIFY(!sleep.holding());
    // The sleep ends when the name vanishes, with the clock gone from 95000 to 99000, and the time
    // until then still counts.
    QCOMPARE(sleep.takeSleptMs(), 4000);
  }
};

// Runs without a display, with the event loop of a core application to deliver the D-Bus messages.
QTEST_GUILESS_MAIN(LogindWatchTest)
#include "LogindWatchTest.moc"

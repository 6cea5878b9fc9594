// GNOME's idle count read from a stand-in for mutter's IdleMonitor on a bus of the test's own:
// asked without waiting, answered on a later reading, nothing while the monitor is gone or fails,
// and answers again once it is back.
#include "away/GnomeIdleSource.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QtTest>

using namespace lullet;

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
constexpr int kPatienceMs = 10000;

// What a reading gives, -1 for nothing, so that a failed comparison prints it.
qint64 reading(GnomeIdleSource& source) { return source.idleMs().value_or(-1); }

}  // namespace

// Mutter's monitor as far as the program uses it: the idle time, or a failure.
class StandInIdleMonitor : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

 public:
  qulonglong idletime = 0;
  bool failing = false;
  int asked = 0;

 public slots:
  qulonglong GetIdletime() {
    ++asked;
    if (failing) sendErrorReply(QDBusError::Failed, QStringLiteral("no idle count"));
    return idletime;
  }
};

class GnomeIdleSourceTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::PrivateBus> bus;
  StandInIdleMonitor monitor;

  // The monitor's side of the bus, and the program's.
  static QDBusConnection mutter() { return QDBusConnection(QStringLiteral("mutter")); }
  static QDBusConnection program() { return QDBusConnection(QStringLiteral("program")); }

  void offerMonitor() {
    QVERIFY(mutter().registerObject(kPath, &monitor, QDBusConnection::ExportAllSlots));
    QVERIFY(mutter().registerService(kService));
  }
  void withdrawMonitor() {
    QVERIFY(mutter().unregisterService(kService));
    mutter().unregisterObject(kPath);
  }

 private slots:
  void initTestCase() {
    bus = std::make_unique<test::PrivateBus>();
    QVERIFY2(!bus->address().isEmpty(), "no dbus-daemon (scripts/deps.sh test installs it)");
    QVERIFY(QDBusConnection::connectToBus(bus->address(), QStringLiteral("mutter")).isConnected());
    QVERIFY(QDBusConnection::connectToBus(bus->address(), QStringLiteral("program")).isConnected());
  }
  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    QDBusConnection::disconnectFromBus(QStringLiteral("mutter"));
    bus.reset();
  }
  void init() {
    monitor.idletime = 0;
    monitor.failing = false;
    monitor.asked = 0;
  }
  void cleanup() {
    mutter().unregisterService(kService);
    mutter().unregisterObject(kPath);
  }

  void answersOnALaterReading() {
    monitor.idletime = 4321;
    offerMonitor();
    GnomeIdleSource source(program());
    // Nothing is known before the bus has answered, and nothing is waited for.
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
    QTRY_VERIFY_WITH_TIMEOUT(source.available(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 4321, kPatienceMs);
    monitor.idletime = 20;  // input
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 20, kPatienceMs);
    monitor.idletime = 3'000'000'000;  // past 32 bits: a month away
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), qint64{3'000'000'000}, kPatienceMs);
  }

  void asksOnceUntilAnswered() {
    offerMonitor();
    GnomeIdleSource source(program());
    QTRY_VERIFY_WITH_TIMEOUT(source.available(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 0, kPatienceMs);
    const int before = monitor.asked;
    // Readings faster than the monitor answers: one question in flight, not one each.
    for (int i = 0; i < 50; ++i) QCOMPARE(reading(source), 0);
    monitor.idletime = 7;
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 7, kPatienceMs);
    QVERIFY2(monitor.asked - before <= 3, qPrintable(QString::number(monitor.asked - before)));
  }

  void nothingWhileGoneAndAgainWhenBack() {
    monitor.idletime = 1500;
    offerMonitor();
    GnomeIdleSource source(program());
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 1500, kPatienceMs);
    withdrawMonitor();
    QTRY_VERIFY_WITH_TIMEOUT(!source.available(), kPatienceMs);
    QVERIFY(!source.idleMs());
    monitor.idletime = 9000;
    offerMonitor();
    QTRY_VERIFY_WITH_TIMEOUT(source.available(), kPatienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 9000, kPatienceMs);
  }

  void aMonitorThatComesLater() {
    GnomeIdleSource source(program());
    // Nothing to wait for here: a monitor that is not there never shows up by itself.
    QTest::qWait(200);
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
    monitor.idletime = 60000;
    offerMonitor();
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 60000, kPatienceMs);
  }

  void aFailingMonitorAnswersNothing() {
    monitor.idletime = 500;
    offerMonitor();
    GnomeIdleSource source(program());
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 500, kPatienceMs);
    monitor.failing = true;
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), -1, kPatienceMs);
    QVERIFY(source.available());
    monitor.failing = false;
    QTRY_COMPARE_WITH_TIMEOUT(reading(source), 500, kPatienceMs);
  }

  void noBusNoAnswer() {
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/lullet-no-bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    GnomeIdleSource source(none);
    QTest::qWait(100);
    QVERIFY(!source.available());
    QVERIFY(!source.idleMs());
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
  }
};

QTEST_GUILESS_MAIN(GnomeIdleSourceTest)
#include "GnomeIdleSourceTest.moc"

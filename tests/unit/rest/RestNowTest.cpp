// A rest asked for at once: it starts, runs and ends as one the work interval's end starts.
#include "unit/rest/RecordingRestClock.h"

#include <QtTest>

using namespace lullet;

using Clock = test::RecordingRestClock;

class RestNowTest : public QObject {
  Q_OBJECT

 private slots:
  // From any point of the work interval, the rest and the work after it go tick for tick as
  // after a rest that the clock started itself (work 1 minute: its rest starts with tick 61).
  void goesAsARestTheClockStarts_data() {
    QTest::addColumn<int>("workTicks");
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("at once") << 0 << QString();
    QTest::newRow("after a tick") << 1 << QString();
    QTest::newRow("half way") << 30 << QString();
    QTest::newRow("at the last second") << 60 << QString();
    QTest::newRow("protected") << 30 << QStringLiteral("True");
  }
  void goesAsARestTheClockStarts() {
    QFETCH(int, workTicks);
    QFETCH(QString, protectedMode);
    Clock now(1, 1, protectedMode);
    now.ticks(workTicks);
    now.timer.restNow();
    Clock itself(1, 1, protectedMode);
    itself.ticks(61);

    QCOMPARE(now.screen.shown, 1);
    QCOMPARE(now.counters(), itself.counters());
    QCOMPARE(now.caption, QStringLiteral("Resting Now...."));
    QCOMPARE(now.tip, QStringLiteral("Resting Now...."));
    // Through the rest, its end, and the next whole work interval and rest.
    for (int tick = 1; tick <= 200; ++tick) {
      now.ticks(1);
      itself.ticks(1);
      QVERIFY2(now.counters() == itself.counters(), qPrintable(QString::number(tick)));
      QCOMPARE(now.caption, itself.caption);
      QCOMPARE(now.tip, itself.tip);
      QCOMPARE(now.screen.shown, itself.screen.shown);
      QCOMPARE(now.screen.unloaded, itself.screen.unloaded);
      QCOMPARE(now.screen.refused, itself.screen.refused);
    }
    QCOMPARE(now.screen.unloaded + now.screen.refused, 2);
  }

  // Asked again while a rest runs: that rest goes on as it was, neither longer nor shorter.
  void nothingWhileARestRuns() {
    Clock clock(1, 1);
    clock.ticks(61);
    clock.ticks(20);
    const QList<int> before = clock.counters();
    clock.timer.restNow();
    QCOMPARE(clock.counters(), before);
    QCOMPARE(clock.screen.shown, 1);
    clock.ticks(41);
    QCOMPARE(clock.screen.unloaded, 1);
    QCOMPARE(clock.state.Resting, kFalse);
  }

  // An early rest after the next one was prepared for: the one after it is prepared for again.
  void theNextRestIsPreparedAgain() {
    Clock clock(2, 1);
    clock.ticks(70);
    QCOMPARE(clock.preparations, 1);
    clock.timer.restNow();
    clock.ticks(61 + 61);
    QCOMPARE(clock.preparations, 2);
  }
};

QTEST_GUILESS_MAIN(RestNowTest)
#include "RestNowTest.moc"

// What the rest clock does with time away: the work clock back to zero as a rest that ended on
// time leaves it, and a rest's clock moved on by time asleep, never past the rest's end.
#include "unit/rest/RecordingRestClock.h"

#include <QtTest>

using namespace lullet;

using Clock = test::RecordingRestClock;

class TimeAwayClockTest : public QObject {
  Q_OBJECT

 private slots:
  // Anywhere in the work interval, what follows goes tick for tick as after a rest that ended on
  // time (two minutes of work, one of rest: the first rest ends with tick 182), the caption at the
  // full interval at once, and the next rest prepared for again.
  void workRestartsAsAfterARest_data() {
    QTest::addColumn<int>("workTicks");
    QTest::newRow("at once") << 0;
    QTest::newRow("half way") << 50;
    QTest::newRow("after the rest was prepared for") << 100;
    QTest::newRow("at the last second") << 120;
  }
  void workRestartsAsAfterARest() {
    QFETCH(int, workTicks);
    Clock away(2, 1);
    away.ticks(workTicks);
    const int preparedBefore = away.preparations;
    away.timer.restartWork();
    Clock rested(2, 1);
    rested.ticks(182);
    QCOMPARE(away.counters(), rested.counters());
    QCOMPARE(away.caption, QStringLiteral("Take a break in 1:60 Minutes"));
    QCOMPARE(away.tip, QStringLiteral("Lullet : Take a break in 1:60 Minutes"));
    for (int tick = 1; tick <= 130; ++tick) {
      away.ticks(1);
      rested.ticks(1);
      QVERIFY2(away.counters() == rested.counters(), qPrintable(QString::number(tick)));
      QCOMPARE(away.caption, rested.caption);
    }
    QCOMPARE(away.screen.shown, 1);
    QCOMPARE(away.preparations, preparedBefore + 1);
  }

  void aRunningRestIsNotRestarted() {
    Clock clock(1, 1);
    clock.ticks(61 + 10);
    const QList<int> before = clock.counters();
    clock.timer.restartWork();
    QCOMPARE(clock.counters(), before);
    QCOMPARE(clock.screen.unloaded, 0);
    QCOMPARE(clock.ticksUntilRestEnds(100), 51);
  }

  // A rest of two minutes ends with its 121st tick. Moved on, it ends that much sooner, and never
  // before the tick that follows.
  void restMovedOnByTimeAsleep_data() {
    QTest::addColumn<int>("restTicks");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("protectedMode");
    QTest::addColumn<int>("ticksLeft");
    QTest::newRow("none") << 10 << 0 << QString() << 111;
    QTest::newRow("a short sleep") << 10 << 30 << QString() << 81;
    QTest::newRow("to a whole minute") << 50 << 10 << QString() << 61;
    QTest::newRow("to the end exactly") << 10 << 110 << QString() << 1;
    QTest::newRow("across the end") << 10 << 7200 << QString() << 1;
    QTest::newRow("protected, short") << 10 << 30 << QStringLiteral("True") << 81;
    QTest::newRow("protected, across the end") << 10 << 7200 << QStringLiteral("True") << 1;
  }
  void restMovedOnByTimeAsleep() {
    QFETCH(int, restTicks);
    QFETCH(int, seconds);
    QFETCH(QString, protectedMode);
    QFETCH(int, ticksLeft);
    Clock clock(1, 2, protectedMode);
    clock.ticks(61 + restTicks);
    clock.timer.advanceRest(seconds);
    QCOMPARE(clock.state.Resting, kTrue);
    QCOMPARE(clock.screen.unloaded, 0);
    QCOMPARE(clock.ticksUntilRestEnds(200), ticksLeft);
    QCOMPARE(clock.screen.unloaded, 1);
    QCOMPARE(clock.screen.refused, 0);
    QCOMPARE(clock.caption, QStringLiteral("Take a break in 0:60 Minutes"));
  }

  void nothingBetweenRests() {
    Clock clock(1, 1);
    clock.ticks(30);
    clock.timer.advanceRest(600);
    QCOMPARE(clock.counters(), (QList<int>{0, 30, 0, 0, kFalse}));
    // The rest comes on time and lasts its length.
    clock.ticks(31);
    QCOMPARE(clock.counters(), (QList<int>{0, 0, 0, 0, kTrue}));
    QCOMPARE(clock.ticksUntilRestEnds(100), 61);
  }
};

QTEST_GUILESS_MAIN(TimeAwayClockTest)
#include "TimeAwayClockTest.moc"

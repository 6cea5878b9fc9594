#include "clock/SecondClock.h"

#include <QTimer>
#include <QtTest>

using namespace lullet;

// Run with LULLET_TEST_TICK_MS=100 in the environment, and LULLET_EXPECT_SECOND_MS telling what
// this build must make of it: 100 where the test hooks are built in, 1000 where they are not
// (the program users install).
class SecondClockTest : public QObject {
  Q_OBJECT

 private slots:
  void secondFollowsTheBuild() {
    bool ok = false;
    const int expected = qEnvironmentVariableIntValue("LULLET_EXPECT_SECOND_MS", &ok);
    QVERIFY2(ok, "LULLET_EXPECT_SECOND_MS is not set");
    QCOMPARE(secondClockMs(), expected);

    QTimer timer;
    makeSecondClock(timer);
    QCOMPARE(timer.interval(), expected);
    QCOMPARE(timer.timerType(), expected == 1000 ? Qt::VeryCoarseTimer : Qt::PreciseTimer);
  }
};

QTEST_GUILESS_MAIN(SecondClockTest)
#include "SecondClockTest.moc"

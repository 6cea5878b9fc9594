// The rest clock, tick by tick: the timeline, the texts, and rests cut short.
#include "rest/RestTimer.h"
#include "unit/rest/FakeRestScreen.h"

#include <QtTest>

using namespace lullet;

namespace {

// Wires a RestTimer to a fake screen and to strings that keep its latest caption and tip, so a
// test drives it by calling the tick handler directly and no real time has to pass. The timer and
// the screen work on the same state, which a test may change between ticks. The callbacks capture
// this, so a Clock must stay where it was built, and state is declared first because the screen
// and the timer are built from it.
struct Clock {
  AppState state;
  test::FakeRestScreen screen{state};
  QString caption = QStringLiteral("Lullet");
  QString tip;
  QStringList told;
  // Makes the show callback throw after the fake screen has been asked to show, so a failed
  // attempt still counts in screen.shown.
  bool failShow = false;
  RestTimer timer{RestTimer::Services{state,
                                      [this] {
                                        screen.show();
                                        if (failShow) throw std::runtime_error("no screen");
                                      },
                                      [this] { screen.unload(); },
                                      [this](const QString& text) { caption = text; },
                                      [this](const QString& text) { tip = text; },
                                      [this](const QString& text) { told.append(text); }}};

  Clock(int restAfter, int restFor) {
    state.ShowCountdown = kTrue;
    state.RestAfterMinutes = static_cast<Int16>(restAfter);
    state.RestForMinutes = static_cast<Int16>(restFor);
  }
  // Runs ticks until tick number `tick` (1-based, counted from the start) has run.
  int ticks = 0;
  // The number is absolute: runTo(61) and then runTo(62) runs a single further tick, and a number
  // already reached runs none. ticks goes up only after the handler returns, so a callback sees
  // one less than the tick it runs in.
  void runTo(int tick) {
    while (ticks < tick) {
      timer.Timer1_Timer();
      ++ticks;
    }
  }
};

}  // namespace

class RestTimerTest : public QObject {
  Q_OBJECT

 private slots:
  // With one minute of work and one of rest, a phase takes 61 ticks: the seconds count up to 60
  // and one more tick ends the phase. So a rest starts at 61 and ends at 122, and the next goes
  // from 183 to 244.
  void timeline_data() {
    QTest::addColumn<int>("tick");
    QTest::addColumn<QList<int>>(
        "counters");  // WorkMinutes, WorkSeconds, RestMinutes, RestSeconds, Resting
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("unloaded");
    QTest::newRow("1") << 1 << QList<int>{0, 1, 0, 0, 0} << "Take a break in 0:59 Minutes" << 0
                       << 0;
    QTest::newRow("59") << 59 << QList<int>{0, 59, 0, 0, 0} << "Take a break in 0:1 Minutes" << 0
                        << 0;
    QTest::newRow("60") << 60 << QList<int>{0, 60, 0, 0, 0} << "Take a break in 0:0 Minutes" << 0
                        << 0;
    QTest::newRow("61") << 61 << QList<int>{0, 0, 0, 0, -1} << "Resting Now...." << 1 << 0;
    QTest::newRow("62") << 62 << QList<int>{0, 0, 0, 1, -1} << "Resting Now...." << 1 << 0;
    QTest::newRow("121") << 121 << QList<int>{0, 0, 0, 60, -1} << "Resting Now...." << 1 << 0;
    // The end of a rest leaves the work seconds at 0 and the caption shows 60 less those seconds,
    // hence 0:60 here and 0:59 a tick later.
    QTest::newRow("122") << 122 << QList<int>{0, 0, 0, 0, 0} << "Take a break in 0:60 Minutes" << 1
                         << 1;
    QTest::newRow("123") << 123 << QList<int>{0, 1, 0, 0, 0} << "Take a break in 0:59 Minutes" << 1
                         << 1;
    QTest::newRow("182") << 182 << QList<int>{0, 60, 0, 0, 0} << "Take a break in 0:0 Minutes" << 1
                         << 1;
    QTest::newRow("183") << 183 << QList<int>{0, 0, 0, 0, -1} << "Resting Now...." << 2 << 1;
    QTest::newRow("244") << 244 << QList<int>{0, 0, 0, 0, 0} << "Take a break in 0:60 Minutes" << 2
                         << 2;
  }
  void timeline() {
    QFETCH(int, tick);
    QFETCH(QList<int>, counters);
    QFETCH(QString, caption);
    QFETCH(int, shown);
    QFETCH(int, unloaded);
    Clock clock(1, 1);
    clock.runTo(tick);
    const AppState& s = clock.state;
    QCOMPARE((QList<int>{s.WorkMinutes, s.WorkSeconds, s.RestMinutes, s.RestSeconds, s.Resting}),
             counters);
    QCOMPARE(clock.caption, caption);
    // The tip carries the Lullet prefix only during the countdown; in a rest it equals the
    // caption.
    QCOMPARE(clock.tip,
             caption.startsWith(QLatin1String("Take")) ? "Lullet : " + caption : caption);
    QCOMPARE(clock.screen.shown, shown);
    QCOMPARE(clock.screen.unloaded, unloaded);
  }

  // Work ends at tick 30 x 60 + 1 = 1801, the rest 61 ticks later at 1862, and the next rest
  // starts at 1862 + 1801 = 3663.
  void thirtyAndOne() {
    Clock clock(30, 1);
    clock.runTo(1);
    QCOMPARE(clock.caption, QStringLiteral("Take a break in 29:59 Minutes"));
    QCOMPARE(clock.tip, QStringLiteral("Lullet : Take a break in 29:59 Minutes"));
    clock.runTo(1800);
    QCOMPARE(clock.screen.shown, 0);
    clock.runTo(1801);
    QCOMPARE(clock.screen.shown, 1);
    QCOMPARE(clock.tip, QStringLiteral("Resting Now...."));
    clock.runTo(1861);
    QCOMPARE(clock.state.Resting, kTrue);
    clock.runTo(1862);
    QCOMPARE(clock.state.Resting, kFalse);
    QCOMPARE(clock.caption, QStringLiteral("Take a break in 29:60 Minutes"));
    clock.runTo(3662);
    QCOMPARE(clock.screen.shown, 1);
    clock.runTo(3663);
    QCOMPARE(clock.screen.shown, 2);
  }

  // A protected rest screen refuses to close while the rest is on, so the clock ends the rest
  // before it unloads the screen: the rest ends on its tick in either mode.
  void restEndsOnTimeWhetherProtectedOrNot_data() {
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("protected") << "True";
    QTest::newRow("not protected") << "False";
  }
  void restEndsOnTimeWhetherProtectedOrNot() {
    QFETCH(QString, protectedMode);
    Clock clock(1, 2);
    clock.state.ProtectedMode = protectedMode;
    // The rest starts at 61 and takes 2 x 60 + 1 ticks, so it is still on after 181 and ends with
    // 182.
    clock.runTo(181);
    QCOMPARE(clock.state.Resting, kTrue);
    QCOMPARE(clock.screen.unloaded, 0);
    clock.runTo(182);
    QCOMPARE(clock.state.Resting, kFalse);
    QCOMPARE(clock.screen.unloaded, 1);
    QCOMPARE(clock.screen.refused, 0);
    QCOMPARE(clock.caption, QStringLiteral("Take a break in 0:60 Minutes"));
    clock.runTo(243);
    QCOMPARE(clock.screen.shown, 2);
    QCOMPARE(clock.state.Resting, kTrue);
  }

  // Left alone, this rest would end at tick 121 + 301 = 422. Clearing Resting after tick 150 makes
  // 151 the first tick of a new work phase, whose 2 x 60 + 1 ticks bring the next rest at 271.
  void restClosedEarlyIsFollowedByAFullWorkPhase() {
    Clock clock(2, 5);
    clock.runTo(121);  // the rest starts
    QCOMPARE(clock.state.Resting, kTrue);
    clock.runTo(150);
    clock.state.Resting = kFalse;  // the user closes the rest screen
    clock.runTo(151);
    QCOMPARE(clock.caption, QStringLiteral("Take a break in 1:59 Minutes"));
    clock.runTo(150 + 120);
    QCOMPARE(clock.screen.shown, 1);
    clock.runTo(150 + 121);
    QCOMPARE(clock.screen.shown, 2);
  }

  void loweringTheWorkIntervalBelowTheCountStartsTheRestAtOnce() {
    Clock clock(10, 1);
    clock.runTo(60 * 5 + 1);  // five whole minutes counted
    QCOMPARE(clock.screen.shown, 0);
    // Three minutes of work need only 181 ticks and 301 are counted, so the limit already lies
    // behind the count; a timer that waited for an exact match would miss it.
    clock.state.RestAfterMinutes = 3;
    clock.runTo(60 * 5 + 2);
    QCOMPARE(clock.screen.shown, 1);
    QCOMPARE(clock.state.Resting, kTrue);
  }

  // Told once a work interval, a minute before its rest: the tick 61 ticks before the rest's.
  void restComingIsToldOnceAMinuteAhead() {
    Clock clock(3, 1);
    QList<int> toldAt;
    QList<int> restAt;
    clock.timer.setRestComing(
        [&] {
          // A failed QCOMPARE returns from the lambda only: the failure is recorded, this tick
          // stays out of toldAt, and the test runs on.
          QCOMPARE(clock.state.Resting, kFalse);
          toldAt.append(clock.ticks + 1);
        },
        60);
    int shown = 0;
    // One tick per turn, so that ticks is the number of the tick that showed the screen. With
    // three minutes of work, the first notice falls on tick 120 with 60 seconds left, and its rest
    // on 181.
    while (restAt.size() < 3) {
      clock.runTo(clock.ticks + 1);
      if (clock.screen.shown != shown) {
        shown = clock.screen.shown;
        restAt.append(clock.ticks);
      }
    }
    QCOMPARE(toldAt.size(), 3);
    for (int i = 0; i < 3; ++i) QCOMPARE(restAt[i] - toldAt[i], 61);
  }

  // The time left drops from 299 seconds to 59 (360 - 301) and steps over the 60 mark, so the
  // notice cannot depend on meeting exactly 60. Running on to tick 330 shows that it is not
  // repeated.
  void restComingWithoutAWholeMinuteLeftIsToldAtOnce() {
    Clock clock(10, 1);
    int told = 0;
    clock.timer.setRestComing([&] { ++told; }, 60);
    clock.runTo(60 * 5 + 1);
    QCOMPARE(told, 0);
    clock.state.RestAfterMinutes = 6;  // 59 s left
    clock.runTo(60 * 5 + 2);
    QCOMPARE(told, 1);
    clock.runTo(60 * 5 + 30);
    QCOMPARE(told, 1);
    QCOMPARE(clock.screen.shown, 0);
  }

  // The screen throws at ticks 61 and 183, yet the two failures leave one message in told, and the
  // rest goes on and off on its usual ticks.
  void failedRestScreenStillRunsTheRestAndTellsOnce() {
    Clock clock(1, 1);
    clock.failShow = true;
    clock.runTo(61);
    QCOMPARE(clock.state.Resting, kTrue);
    clock.runTo(122);
    QCOMPARE(clock.state.Resting, kFalse);
    clock.runTo(183);
    QCOMPARE(clock.screen.shown, 2);
    QCOMPARE(clock.told.size(), 1);
  }
};

QTEST_GUILESS_MAIN(RestTimerTest)
#include "RestTimerTest.moc"

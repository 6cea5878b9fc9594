// When time away counts as a rest, tick by tick: the option, the phase, short and long absences,
// sleep, and a rest closed early.
#include "away/AwayRule.h"

#include <QtTest>

using namespace lullet;

namespace {

using Action = AwayRule::Action;

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;

// One tick: what it knows, and what the rule should say. A minute of rest unless told.
struct Tick {
  bool enabled;
  bool resting;
  // Milliseconds since the last input, or nothing when that cannot be told.
  std::optional<qint64> idleMs;
  qint64 sleptMs;
  Action expected;
  // Compared on every tick, so the default also checks that the other actions carry no seconds.
  qint64 restSeconds = 0;
  // Set per tick, as the length may change in mid-sequence.
  int restForSeconds = 60;
};

constexpr std::nullopt_t kUnknown = std::nullopt;

}  // namespace

// QTest stores column values by meta type, so the list must be declared as one, outside any
// namespace.
Q_DECLARE_METATYPE(QList<Tick>)

class AwayRuleTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row is a run of ticks fed in order to one rule, so a tick's answer may depend on those
  // before it.
  void sequences_data() {
    QTest::addColumn<QList<Tick>>("ticks");
    QTest::newRow("off: nothing, however long away or asleep")
        << QList<Tick>{{false, false, 0, 0, Action::None},
                       {false, false, 10 * kMinute, 0, Action::None},
                       {false, false, kUnknown, 10 * kMinute, Action::None},
                       {false, true, 10 * kMinute, 10 * kMinute, Action::None}};
    QTest::newRow("work: away for less changes nothing")
        << QList<Tick>{{true, false, 0, 0, Action::None},
                       {true, false, 30 * kSecond, 0, Action::None},
                       {true, false, kMinute - 1, 0, Action::None},
                       {true, false, 0, 0, Action::None}};
    // The limit itself counts: 59,999 ms does nothing and 60,000 restarts. The answer repeats on
    // each tick until the idle count drops.
    QTest::newRow("work: away a rest's length, held at zero until back")
        << QList<Tick>{{true, false, kMinute - 1, 0, Action::None},
                       {true, false, kMinute, 0, Action::RestartWork},
                       {true, false, 5 * kMinute, 0, Action::RestartWork},
                       {true, false, 200, 0, Action::None},
                       {true, false, 1200, 0, Action::None}};
    // The last tick is idle for 301 s, but the rest is now 600 s long, so an earlier restart does
    // not carry over.
    QTest::newRow("work: the rest's length as it stands")
        << QList<Tick>{{true, false, 4 * kMinute, 0, Action::None, 0, 5 * 60},
                       {true, false, 5 * kMinute, 0, Action::RestartWork, 0, 5 * 60},
                       {true, false, 5 * kMinute + kSecond, 0, Action::None, 0, 10 * 60}};
    QTest::newRow("work: no idle count, nothing") << QList<Tick>{
        {true, false, kUnknown, 0, Action::None}, {true, false, kUnknown, 0, Action::None}};
    // Without an idle count, sleep does not add up over ticks: the earlier 60 s would otherwise
    // lift the last 59 s over the limit.
    QTest::newRow("work: asleep a rest's length counts, also without an idle count")
        << QList<Tick>{{true, false, kUnknown, kMinute, Action::RestartWork},
                       {true, false, kUnknown, 0, Action::None},
                       {true, false, kUnknown, 59 * kSecond, Action::None}};
    // 31 + 29 s reaches the minute. The sleep is remembered on the next tick, where 32 s alone
    // would not be enough, and dropped once the idle count falls to 100 ms.
    QTest::newRow("work: idle and asleep add up, until input")
        << QList<Tick>{{true, false, 30 * kSecond, 0, Action::None},
                       {true, false, 31 * kSecond, 29 * kSecond, Action::RestartWork},
                       {true, false, 32 * kSecond, 0, Action::RestartWork},
                       {true, false, 100, 0, Action::None}};
    // 10 + 40 s stays below the minute. Were the 40 s kept after the input, the last tick would
    // make 70 and restart.
    QTest::newRow("work: a sleep before the last input counts no more")
        << QList<Tick>{{true, false, 10 * kSecond, 40 * kSecond, Action::None},
                       {true, false, 0, 0, Action::None},
                       {true, false, 30 * kSecond, 0, Action::None}};
    QTest::newRow("rest: idle is the rest, nothing closes or restarts it")
        << QList<Tick>{{true, true, kMinute, 0, Action::None},
                       {true, true, 10 * kMinute, 0, Action::None},
                       {true, true, kUnknown, 0, Action::None}};
    // 20,900 ms gives 20 whole seconds. The 900 ms left over is not carried, or the 999 ms after
    // it would make another second.
    QTest::newRow("rest: a short sleep counts its seconds, no more")
        << QList<Tick>{{true, true, 0, 20 * kSecond + 900, Action::AdvanceRest, 20},
                       {true, true, 0, 999, Action::None}};
    // Two hours give 7200 s, neither cut to the 60 s rest nor raised by the 5 s idle.
    QTest::newRow("rest: a sleep across the rest's end gives all its seconds")
        << QList<Tick>{{true, true, 5 * kSecond, 2 * 60 * kMinute, Action::AdvanceRest, 7200}};
    // The 50 s idle before the rest is not added to the 20 s after it; only a full minute restarts
    // work.
    QTest::newRow("after a rest closed early: the work phase's rules, counted afresh")
        << QList<Tick>{{true, false, 50 * kSecond, 0, Action::None},
                       {true, true, 0, 30 * kSecond, Action::AdvanceRest, 30},
                       {true, false, 20 * kSecond, 0, Action::None},
                       {true, false, kMinute, 0, Action::RestartWork}};
    // Idle time keeps running while the option is off, so turning it on at three minutes restarts
    // at once.
    QTest::newRow("turned off while away, and on again")
        << QList<Tick>{{true, false, kMinute, 0, Action::RestartWork},
                       {false, false, 2 * kMinute, 0, Action::None},
                       {true, false, 3 * kMinute, 0, Action::RestartWork}};
  }
  void sequences() {
    QFETCH(QList<Tick>, ticks);
    AwayRule rule;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      const Tick& t = ticks[i];
      // The rule's own Tick takes the rest's length before the idle and slept times, unlike the
      // struct above.
      const AwayRule::Step step =
          rule.next(AwayRule::Tick{t.enabled, t.resting, t.restForSeconds, t.idleMs, t.sleptMs});
      // The first mismatch ends the row, and the message gives its tick, counted from 0, with
      // actions as numbers.
      QVERIFY2(step.action == t.expected && step.restSeconds == t.restSeconds,
               qPrintable(QStringLiteral("tick %1: action %2 (%3 s), expected %4 (%5 s)")
                              .arg(i)
                              .arg(int(step.action))
                              .arg(step.restSeconds)
                              .arg(int(t.expected))
                              .arg(t.restSeconds)));
    }
  }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(AwayRuleTest)
#include "AwayRuleTest.moc"

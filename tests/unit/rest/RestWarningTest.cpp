// When the warning of the next rest is given and taken back, tick by tick.
#include "rest/RestWarning.h"

#include <QtTest>

using namespace lullet;

namespace {

using Step = RestWarning::Step;

// One call of RestWarning::next and the step it must return. The rows are written as aggregate
// lists, so workSeconds stands last and a row that leaves it out gets half an hour of work.
struct Tick {
  bool enabled;
  bool resting;
  int secondsUntilRest;
  Step expected;
  int workSeconds = 30 * 60;
};

}  // namespace

// Registers the column type that addColumn and QFETCH use with Qt's metatype system. The macro
// specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Tick>)

class RestWarningTest : public QObject {
  Q_OBJECT

 private slots:
  void sequences_data() {
    QTest::addColumn<QList<Tick>>("ticks");
    QTest::newRow("off: never") << QList<Tick>{{false, false, 61, Step::None},
                                               {false, false, 60, Step::None},
                                               {false, false, 0, Step::None},
                                               {false, true, 60, Step::None}};
    // Ticks during the rest also carry 60 seconds, so it is the resting flag that withdraws the
    // warning and keeps it from being given again.
    QTest::newRow("once at a minute, back when the rest starts")
        << QList<Tick>{{true, false, 62, Step::None}, {true, false, 61, Step::None},
                       {true, false, 60, Step::Warn}, {true, false, 59, Step::None},
                       {true, false, 0, Step::None},  {true, true, 60, Step::Withdraw},
                       {true, true, 60, Step::None}};
    // The rest between them makes the warning available again, so the second 60 warns as the first
    // did.
    QTest::newRow("each work interval its own")
        << QList<Tick>{{true, false, 60, Step::Warn},  {true, true, 60, Step::Withdraw},
                       {true, false, 600, Step::None}, {true, false, 61, Step::None},
                       {true, false, 60, Step::Warn},  {true, true, 60, Step::Withdraw}};
    // A first enabled tick at 44 warns, so the limit is at most 60 seconds, not exactly 60.
    QTest::newRow("turned on inside the last minute: at once")
        << QList<Tick>{{false, false, 45, Step::None},
                       {true, false, 44, Step::Warn},
                       {true, false, 43, Step::None}};
    // Turning the warning off uses up this interval: back on at 57 it stays silent, and the rest
    // then finds nothing to withdraw.
    QTest::newRow("turned off: taken back, and not again this interval")
        << QList<Tick>{{true, false, 60, Step::Warn},
                       {false, false, 59, Step::Withdraw},
                       {false, false, 58, Step::None},
                       {true, false, 57, Step::None},
                       {true, true, 60, Step::None}};
    // Unlike turning it off, a jump from 30 to 1200 seconds leaves the interval free to warn again
    // at 60.
    QTest::newRow("the rest moves away: taken back, warned again later")
        << QList<Tick>{{true, false, 30, Step::Warn},
                       {true, false, 1200, Step::Withdraw},
                       {true, false, 1199, Step::None},
                       {true, false, 60, Step::Warn}};
    // With 60 seconds of work the whole interval lies within the last minute, so neither its first
    // tick nor the one after a rest warns.
    QTest::newRow("one minute of work: none, also after a rest")
        << QList<Tick>{{true, false, 60, Step::None, 60},
                       {true, false, 1, Step::None, 60},
                       {true, true, 60, Step::None, 60},
                       {true, false, 60, Step::None, 60},
                       {true, false, 59, Step::None, 60}};
    QTest::newRow("two minutes of work: at a minute")
        << QList<Tick>{{true, false, 120, Step::None, 120},
                       {true, false, 61, Step::None, 120},
                       {true, false, 60, Step::Warn, 120},
                       {true, true, 60, Step::Withdraw, 120}};
    // The new work length counts at once: 40 seconds left is within the limit, but a 60 second
    // interval has no warning, so the one shown is withdrawn.
    QTest::newRow("work cut to a minute after the warning: taken back")
        << QList<Tick>{{true, false, 60, Step::Warn},
                       {true, false, 40, Step::Withdraw, 60},
                       {true, false, 39, Step::None, 60}};
    // This rest comes with no warning out, so there is nothing to withdraw, and the next interval
    // still warns.
    QTest::newRow("a rest started early, before any warning")
        << QList<Tick>{{true, false, 900, Step::None},
                       {true, true, 60, Step::None},
                       {true, false, 60, Step::Warn}};
  }
  // One RestWarning lives through a whole row, since a step depends on the ticks before it; the
  // next row starts with a fresh one.
  void sequences() {
    QFETCH(QList<Tick>, ticks);
    RestWarning warning;
    bool shown = false;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      const Tick& t = ticks[i];
      const Step step = warning.next(t.enabled, t.resting, t.secondsUntilRest, t.workSeconds);
      QVERIFY2(step == t.expected, qPrintable(QStringLiteral("tick %1: step %2, expected %3")
                                                  .arg(i)
                                                  .arg(int(step))
                                                  .arg(int(t.expected))));
      // A None step leaves the expected value as it was, so shown() is also checked on the ticks
      // between a warning and its withdrawal.
      if (step != Step::None) shown = step == Step::Warn;
      QCOMPARE(warning.shown(), shown);
    }
  }
};

QTEST_GUILESS_MAIN(RestWarningTest)
#include "RestWarningTest.moc"

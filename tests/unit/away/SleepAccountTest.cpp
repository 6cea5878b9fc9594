// The time asleep as the clock that counts through a suspend tells it around logind's
// PrepareForSleep, and the hold of the program's clock in between.
#include "away/SleepAccount.h"

#include <QtTest>

using namespace lullet;

namespace {

// Sleeping and Back are the two values of the PrepareForSleep signal, true before the suspend and
// false after it. Tick is the moment the program collects the time slept.
enum class Event { Sleeping, Back, ServiceGone, Tick };

// At a reading of the clock, an event; then whether the clock is held, and on a tick what it
// takes.
struct Step {
  // The clock's absolute reading at this step, not the time since the step before.
  qint64 clockMs;
  Event event;
  // Checked after the event has been handled, on every step.
  bool holding;
  // Looked at only on a Tick; the 0 in other steps is filler.
  qint64 takenMs;
};

}  // namespace

// The list travels through the data table as one value. The macro must stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

class SleepAccountTest : public QObject {
  Q_OBJECT

 private slots:
  void steps_data() {
    QTest::addColumn<QList<Step>>("steps");
    // 3602000 - 2000 gives the 3600000 ms taken. The tick at 3000, while still asleep, takes
    // nothing, and the last tick finds the time already taken.
    QTest::newRow("asleep, back: the time between, taken once")
        << QList<Step>{{1000, Event::Tick, false, 0},          {2000, Event::Sleeping, true, 0},
                       {3000, Event::Tick, true, 0},           {3602000, Event::Back, false, 0},
                       {3602500, Event::Tick, false, 3600000}, {3603000, Event::Tick, false, 0}};
    // The second announcement must not move the start: 9000 - 1000 = 8000, where counting from the
    // second would give 4000.
    QTest::newRow("said twice: asleep since the first")
        << QList<Step>{{1000, Event::Sleeping, true, 0},
                       {5000, Event::Sleeping, true, 0},
                       {9000, Event::Back, false, 0},
                       {9000, Event::Tick, false, 8000}};
    QTest::newRow("back without having slept: nothing")
        << QList<Step>{{1000, Event::Back, false, 0}, {2000, Event::Tick, false, 0}};
    // The sleep is closed when the service goes, 61000 - 1000 = 60000, so the late Back at 62000
    // adds nothing.
    QTest::newRow("logind gone while asleep: the hold ends, the time counts")
        << QList<Step>{{1000, Event::Sleeping, true, 0},
                       {61000, Event::ServiceGone, false, 0},
                       {62000, Event::Back, false, 0},
                       {63000, Event::Tick, false, 60000}};
    QTest::newRow("logind gone while awake: nothing")
        << QList<Step>{{1000, Event::ServiceGone, false, 0}, {2000, Event::Tick, false, 0}};
    // Sleeps add up until a tick takes them: 3000 + 2000 = 5000.
    QTest::newRow("two sleeps between ticks: both")
        << QList<Step>{{1000, Event::Sleeping, true, 0},
                       {4000, Event::Back, false, 0},
                       {5000, Event::Sleeping, true, 0},
                       {7000, Event::Back, false, 0},
                       {7500, Event::Tick, false, 5000}};
    // 4000 - 9000 would be -5000; the account gives 0 instead.
    QTest::newRow("a clock that went back: no time, never less")
        << QList<Step>{{9000, Event::Sleeping, true, 0},
                       {4000, Event::Back, false, 0},
                       {5000, Event::Tick, false, 0}};
  }
  void steps() {
    QFETCH(QList<Step>, steps);
    qint64 clockMs = 0;
    // The account reads the clock through this reference, so clockMs must be set before each event
    // is delivered.
    SleepAccount account([&clockMs] { return clockMs; });
    for (qsizetype i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      clockMs = s.clockMs;
      switch (s.event) {
        case Event::Sleeping:
          account.preparingForSleep(true);
          break;
        case Event::Back:
          account.preparingForSleep(false);
          break;
        case Event::ServiceGone:
          account.serviceGone();
          break;
        case Event::Tick:
          // Taking empties the account, so it is called just once per tick and the result is
          // compared in the same expression.
          QVERIFY2(account.takeSleptMs() == s.takenMs,
                   qPrintable(QStringLiteral("step %1").arg(i)));
          break;
      }
      QVERIFY2(account.holding() == s.holding, qPrintable(QStringLiteral("step %1").arg(i)));
    }
  }
};

QTEST_GUILESS_MAIN(SleepAccountTest)
#include "SleepAccountTest.moc"

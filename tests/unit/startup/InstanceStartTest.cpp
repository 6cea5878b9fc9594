// How a start decides between running, handing over to the running one and giving up, on a clock
// of its own so that the waiting takes no real time.
#include "startup/InstanceStart.h"

#include <QtTest>

#include <deque>

using lullet::InstanceStart;
using lullet::LockResult;
using lullet::StartChoice;

Q_DECLARE_METATYPE(LockResult)
Q_DECLARE_METATYPE(StartChoice)

namespace {

// One answer of the running program: whether it came, and how long the asking took.
struct Ask {
  bool answered;
  int costMs;
};

// Plays scripted lock results and answers; the last of each repeats.
struct Script {
  std::deque<LockResult> locks;
  std::deque<Ask> asks;
  qint64 now = 0;
  int lockTries = 0;
  int askTries = 0;
  QList<int> askTimeouts;
  QList<int> pauses;

  template <typename T>
  static T next(std::deque<T>& queue) {
    const T value = queue.front();
    if (queue.size() > 1) queue.pop_front();
    return value;
  }

  StartChoice run(int patienceMs = InstanceStart::kPatienceMs) {
    return InstanceStart({[this] {
                            ++lockTries;
                            return next(locks);
                          },
                          [this](int timeoutMs) {
                            ++askTries;
                            askTimeouts << timeoutMs;
                            const Ask ask = next(asks);
                            now += std::min(ask.costMs, timeoutMs);
                            return ask.answered && ask.costMs <= timeoutMs;
                          },
                          [this] { return now; },
                          [this](int ms) {
                            pauses << ms;
                            now += ms;
                          }},
                         patienceMs)
        .choose();
  }
};

}  // namespace

class InstanceStartTest : public QObject {
  Q_OBJECT

 private slots:
  void choices_data() {
    QTest::addColumn<QList<LockResult>>("locks");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("askCostMs");
    QTest::addColumn<StartChoice>("choice");
    QTest::addColumn<int>("asks");

    using L = LockResult;
    QTest::newRow("alone") << QList<L>{L::Acquired} << QList<bool>{true} << 0 << StartChoice::Run
                           << 0;
    QTest::newRow("no lock to be had")
        << QList<L>{L::NoLockFile} << QList<bool>{true} << 0 << StartChoice::Run << 0;
    QTest::newRow("the running one answers")
        << QList<L>{L::Busy} << QList<bool>{true} << 20 << StartChoice::HandedOver << 1;
    QTest::newRow("it is still starting: no socket yet, then an answer")
        << QList<L>{L::Busy} << QList<bool>{false, false, true} << 0 << StartChoice::HandedOver
        << 3;
    QTest::newRow("it ends meanwhile: the lock comes free")
        << QList<L>{L::Busy, L::Busy, L::Acquired} << QList<bool>{false} << 0 << StartChoice::Run
        << 2;
  }
  void choices() {
    QFETCH(QList<LockResult>, locks);
    QFETCH(QList<bool>, answers);
    QFETCH(int, askCostMs);
    Script script;
    script.locks.assign(locks.begin(), locks.end());
    for (bool answered : answers) script.asks.push_back({answered, askCostMs});
    QTEST(script.run(), "choice");
    QTEST(script.askTries, "asks");
  }

  void aHungHolderIsGivenUpOnInTime() {
    // It accepts the connection and never answers: the first ask waits out the whole patience.
    Script script;
    script.locks = {LockResult::Busy};
    script.asks = {{false, 1'000'000}};
    QCOMPARE(script.run(3000), StartChoice::NoAnswer);
    QCOMPARE(script.askTimeouts.first(), 3000);
    QCOMPARE(script.now, 3000);
    QVERIFY(script.pauses.isEmpty());  // no pause once the time is up
  }

  void aHolderThatRefusesIsRetriedUntilThePatienceEnds() {
    // The lock stays taken and every connection fails at once: retries, paced, then gives up.
    Script script;
    script.locks = {LockResult::Busy};
    script.asks = {{false, 0}};
    QCOMPARE(script.run(3000), StartChoice::NoAnswer);
    QCOMPARE(script.now, 3000);
    QCOMPARE(script.askTries, 3000 / InstanceStart::kRetryPauseMs);
    QCOMPARE(script.lockTries, script.askTries + 1);  // once more at the end
    for (int timeout : script.askTimeouts) QVERIFY(timeout > 0 && timeout <= 3000);
    for (int pause : script.pauses) QVERIFY(pause > 0 && pause <= InstanceStart::kRetryPauseMs);
  }
};

QTEST_GUILESS_MAIN(InstanceStartTest)
#include "InstanceStartTest.moc"

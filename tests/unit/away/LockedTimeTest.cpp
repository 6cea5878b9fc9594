// A locked screen as time away: since when it counts as locked when several watchers tell of it,
// and how it folds into the idle count the rule sees.
#include "away/LockedTime.h"

#include <QtTest>

using namespace lullet;

namespace {

// A watcher's change at a moment, then what the lock reads at `readAtMs`.
struct Change {
  // An index from 0 to below kMaxWatchers; one row goes past both ends on purpose.
  int watcher;
  bool locked;
  qint64 atMs;
  // Apart from the change's own time, so that a row can let time pass before it reads.
  qint64 readAtMs;
  // Nothing means unlocked, which is not the same as 0, locked at this very moment.
  std::optional<qint64> expectedMs;
};

constexpr std::nullopt_t kUnlocked = std::nullopt;

}  // namespace

Q_DECLARE_METATYPE(QList<Change>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class LockedTimeTest : public QObject {
  Q_OBJECT

 private slots:
  void changes_data() {
    QTest::addColumn<QList<Change>>("changes");
    // The second entry repeats the lock only to read it later: 61000 - 1000 = 60000.
    QTest::newRow("locked, then unlocked") << QList<Change>{{0, true, 1000, 1000, 0},
                                                            {0, true, 1000, 61000, 60000},
                                                            {0, false, 62000, 62000, kUnlocked}};
    QTest::newRow("unlocked without a lock: nothing")
        << QList<Change>{{0, false, 1000, 5000, kUnlocked}};
    // Read at 40000 it gives 39000, counted from 1000; counting from the repeat at 30000 would
    // give 10000.
    QTest::newRow("told again while locked: still since the first")
        << QList<Change>{{1, true, 1000, 1000, 0}, {1, true, 30000, 40000, 39000}};
    // Watcher 0 unlocks at 6000 but watcher 2 still holds the lock, and the count keeps the start
    // of the first: 7000 - 1000 = 6000, not 4000 from watcher 2's own lock.
    QTest::newRow("two watchers: since the first, until the last unlocks")
        << QList<Change>{{0, true, 1000, 1000, 0},
                         {2, true, 3000, 5000, 4000},
                         {0, false, 6000, 7000, 6000},
                         {2, false, 8000, 8000, kUnlocked}};
    // The unlock at 2000 forgets the old start, so 10000 reads 1000 since the lock at 9000.
    QTest::newRow("locked again: counted from the new lock") << QList<Change>{
        {3, true, 1000, 1000, 0}, {3, false, 2000, 2000, kUnlocked}, {3, true, 9000, 10000, 1000}};
    // Both indexes just outside the range are tried, and neither may make the screen count as
    // locked.
    QTest::newRow("a watcher out of range changes nothing") << QList<Change>{
        {LockedTime::kMaxWatchers, true, 1000, 2000, kUnlocked}, {-1, true, 1000, 2000, kUnlocked}};
  }
  void changes() {
    QFETCH(QList<Change>, changes);
    LockedTime lock;
    for (qsizetype i = 0; i < changes.size(); ++i) {
      const Change& c = changes[i];
      lock.set(c.watcher, c.locked, c.atMs);
      QVERIFY2(lock.lockedForMs(c.readAtMs) == c.expectedMs,
               qPrintable(QStringLiteral("change %1: %2 ms")
                              .arg(i)
                              .arg(lock.lockedForMs(c.readAtMs).value_or(-1))));
      // Both ways of asking must agree after every change, also at 0 ms, where the screen is
      // locked already.
      QCOMPARE(lock.locked(), c.expectedMs.has_value());
    }
  }

  // Where both times are known the longer one is expected; where one is missing, the other; where
  // both are, nothing.
  void folded_data() {
    QTest::addColumn<std::optional<qint64>>("idleMs");
    QTest::addColumn<std::optional<qint64>>("lockedMs");
    QTest::addColumn<std::optional<qint64>>("expectedMs");
    const std::optional<qint64> none;
    QTest::newRow("unlocked: the idle count")
        << std::optional<qint64>(4000) << none << std::optional<qint64>(4000);
    QTest::newRow("unlocked, no idle count: nothing") << none << none << none;
    // Typing at the lock screen resets the idle count to 200, yet the user has been away for the
    // lock's 90000.
    QTest::newRow("input under the lock: the lock's time")
        << std::optional<qint64>(200) << std::optional<qint64>(90000)
        << std::optional<qint64>(90000);
    QTest::newRow("idle before the lock: the longer idle count")
        << std::optional<qint64>(50000) << std::optional<qint64>(10000)
        << std::optional<qint64>(50000);
    QTest::newRow("locked, no idle count: the lock's time")
        << none << std::optional<qint64>(7000) << std::optional<qint64>(7000);
  }
  void folded() {
    QFETCH(std::optional<qint64>, idleMs);
    QFETCH(std::optional<qint64>, lockedMs);
    QFETCH(std::optional<qint64>, expectedMs);
    QCOMPARE(withLockedTime(idleMs, lockedMs), expectedMs);
  }
};

QTEST_GUILESS_MAIN(LockedTimeTest)
#include "LockedTimeTest.moc"

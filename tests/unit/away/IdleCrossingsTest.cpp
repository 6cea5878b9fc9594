// The idle time of a compositor that tells only when a timeout is crossed, event by event.
#include "away/IdleCrossings.h"

#include <QtTest>

using namespace lullet;

namespace {

// The compositor speaks up only once this much time has passed, so a crossing told at 5000 already
// reads as 1000 ms idle.
constexpr qint64 kTimeout = 1000;

// One moment: what the compositor told then, if anything, and the idle time it makes.
struct Moment {
  enum Told { Nothing, Idled, Resumed } told;
  qint64 atMs;
  qint64 expectedIdleMs;
};

}  // namespace

// Lets a whole sequence travel as one column of a data row.
Q_DECLARE_METATYPE(QList<Moment>)

class IdleCrossingsTest : public QObject {
  Q_OBJECT

 private slots:
  void sequences_data() {
    QTest::addColumn<QList<Moment>>("moments");
    QTest::newRow("never idle: less than the timeout, none")
        << QList<Moment>{{Moment::Nothing, 0, 0}, {Moment::Nothing, 60'000, 0}};
    // At 65'000 it is 60'000 since the crossing at 5000, plus the timeout of 1000: 61'000.
    QTest::newRow("idle: the timeout, then the time since")
        << QList<Moment>{{Moment::Idled, 5000, kTimeout},
                         {Moment::Nothing, 5000, kTimeout},
                         {Moment::Nothing, 65'000, 60'000 + kTimeout}};
    QTest::newRow("resumed: none again, at once")
        << QList<Moment>{{Moment::Idled, 1000, kTimeout},
                         {Moment::Nothing, 30'000, 29'000 + kTimeout},
                         {Moment::Resumed, 30'500, 0},
                         {Moment::Nothing, 90'000, 0}};
    // The second crossing must not restart the count: at 11'000 it is 10'000 since the first plus
    // 1000, where a restart would give 1000.
    QTest::newRow("idle twice without input: from the first")
        << QList<Moment>{{Moment::Idled, 1000, kTimeout},
                         {Moment::Idled, 11'000, 10'000 + kTimeout},
                         {Moment::Nothing, 21'000, 20'000 + kTimeout}};
    // Input at 50'000 drops the first crossing, so 53'000 reads 1000 since the one at 52'000, plus
    // the timeout: 2000.
    QTest::newRow("idle again after input: from the new crossing")
        << QList<Moment>{{Moment::Idled, 1000, kTimeout},
                         {Moment::Resumed, 50'000, 0},
                         {Moment::Idled, 52'000, kTimeout},
                         {Moment::Nothing, 53'000, 1000 + kTimeout}};
    QTest::newRow("resumed without being idle: none")
        << QList<Moment>{{Moment::Resumed, 1000, 0}, {Moment::Nothing, 9000, 0}};
  }
  void sequences() {
    QFETCH(QList<Moment>, moments);
    // One object lives through the whole row, so each moment depends on those before it.
    IdleCrossings crossings(kTimeout);
    for (qsizetype i = 0; i < moments.size(); ++i) {
      const Moment& m = moments[i];
      // The event is told first and the time read at the same moment, which is why a first
      // crossing expects exactly the timeout.
      if (m.told == Moment::Idled) crossings.idled(m.atMs);
      if (m.told == Moment::Resumed) crossings.resumed();
      QVERIFY2(crossings.idleMs(m.atMs) == m.expectedIdleMs,
               qPrintable(QStringLiteral("moment %1: %2 ms idle, expected %3")
                              .arg(i)
                              .arg(crossings.idleMs(m.atMs))
                              .arg(m.expectedIdleMs)));
    }
  }
};

QTEST_GUILESS_MAIN(IdleCrossingsTest)
#include "IdleCrossingsTest.moc"

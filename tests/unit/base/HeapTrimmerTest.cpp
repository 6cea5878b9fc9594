/*
 * Tests the delayed trim with a counting function in place of the real one, then calls the real
 * one directly.
 */
#include "base/HeapTrimmer.h"

#include <QtTest>

using namespace lullet;

class HeapTrimmerTest : public QObject {
  Q_OBJECT

 private slots:
  // However often it is asked meanwhile, one trim follows the last request after the delay.
  void trimsOnceAfterTheLastRequest() {
    int trims = 0;
    HeapTrimmer trimmer(50, [&trims] { ++trims; });
    QVERIFY(!trimmer.pending());
    // Three requests 20 ms apart last at least 60 ms, longer than the 50 ms delay, so a timer not
    // restarted by each request would already have fired.
    for (int i = 0; i < 3; ++i) {
      trimmer.trimSoon();
      QTest::qWait(20);
    }
    QCOMPARE(trims, 0);
    QVERIFY(trimmer.pending());
    QTRY_COMPARE(trims, 1);
    QVERIFY(!trimmer.pending());
    // Twice the delay, to catch a timer that repeats.
    QTest::qWait(100);
    QCOMPARE(trims, 1);

    trimmer.trimSoon();
    QTRY_COMPARE(trims, 2);
  }

  void realTrimReturnsWithTheProgramIntact() {
    QList<QByteArray> blocks;
    // 64 blocks of 64 KiB, 4 MiB in all, are freed before the trim.
    for (int i = 0; i < 64; ++i) blocks.append(QByteArray(64 * 1024, 'x'));
    blocks.clear();
    ReturnFreeHeap();
    QByteArray after(1024, 'y');
    QCOMPARE(after.count('y'), 1024);
  }
};

QTEST_GUILESS_MAIN(HeapTrimmerTest)
#include "HeapTrimmerTest.moc"

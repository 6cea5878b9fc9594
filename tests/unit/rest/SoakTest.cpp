// Seven days of ticks without a break in the program: every rest starts and ends on its tick, no
// counter leaves its range or overflows, and the clock uses no more memory at the end than at the
// start.
#include "base/RuntimeError.h"
#include "rest/RestTimer.h"
#include "unit/rest/FakeRestScreen.h"

#include <QFile>
#include <QtTest>

#include <malloc.h>

using namespace lullet;

namespace {

constexpr int kSevenDaysOfTicks = 7 * 24 * 60 * 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

 private slots:
  void sevenDaysOfTicks_data() {
    QTest::addColumn<int>("restAfter");
    QTest::addColumn<int>("restFor");
    QTest::addColumn<QString>("protectedMode");
    QTest::newRow("30 and 1") << 30 << 1 << "False";
    QTest::newRow("1 and 1") << 1 << 1 << "False";
    QTest::newRow("1 and 1, protected") << 1 << 1 << "True";
    // The largest counts the program accepts.
    QTest::newRow("59 and 59") << 59 << 59 << "False";
  }
  void sevenDaysOfTicks() {
    QFETCH(int, restAfter);
    QFETCH(int, restFor);
    QFETCH(QString, protectedMode);
    AppState state;
    state.ShowCountdown = kTrue;
    state.ProtectedMode = protectedMode;
    state.RestAfterMinutes = static_cast<Int16>(restAfter);
    state.RestForMinutes = static_cast<Int16>(restFor);
    int tick = 0;
    int shownOn = 0;
    int unloadedOn = 0;
    QString caption;
    QString tip;
    test::FakeRestScreen screen(state);
    RestTimer timer(RestTimer::Services{state,
                                        [&] {
                                          screen.show();
                                          shownOn = tick;
                                        },
                                        [&] {
                                          if (screen.unload()) unloadedOn = tick;
                                        },
                                        [&](const QString& text) { caption = text; },
                                        [&](const QString& text) { tip = text; },
                                        {}});

    // A work phase lasts 60 x restAfter + 1 ticks and a rest 60 x restFor + 1, each counted from
    // the tick that ended the phase before (tick 0 being the start).
    int nextStart = 60 * restAfter + 1;
    int nextEnd = 0;
    int rests = 0;
    const QString endCaption = QStringLiteral("Take a break in %1:60 Minutes").arg(restAfter - 1);
    long residentBefore = 0;
    std::size_t heapBefore = 0;

    for (tick = 1; tick <= kSevenDaysOfTicks; ++tick) {
      // A whole cycle first, so every string and buffer the clock uses has been made once.
      if (tick == 2 * (60 * (restAfter + restFor) + 2)) {
        residentBefore = residentKiB();
        heapBefore = heapInUse();
      }
      try {
        timer.Timer1_Timer();
      } catch (const RuntimeError& e) {
        QFAIL(qPrintable(QStringLiteral("tick %1 failed: %2").arg(tick).arg(e.description())));
      }

      if (tick == nextStart) {
        if (shownOn != tick || state.Resting != kTrue ||
            caption != QLatin1String("Resting Now....")) {
          QFAIL(qPrintable(
              QStringLiteral("rest %1 did not start on tick %2").arg(rests + 1).arg(tick)));
        }
        ++rests;
        nextStart = 0;
        nextEnd = tick + 60 * restFor + 1;
      } else if (shownOn == tick) {
        QFAIL(qPrintable(QStringLiteral("a rest started on tick %1, expected %2")
                             .arg(tick)
                             .arg(nextStart ? nextStart : nextEnd + 60 * restAfter + 1)));
      }
      if (tick == nextEnd) {
        if (unloadedOn != tick || state.Resting != kFalse || caption != endCaption) {
          QFAIL(qPrintable(QStringLiteral("rest %1 did not end on tick %2").arg(rests).arg(tick)));
        }
        nextEnd = 0;
        nextStart = tick + 60 * restAfter + 1;
      } else if (unloadedOn == tick) {
        QFAIL(qPrintable(
            QStringLiteral("a rest ended on tick %1, expected %2").arg(tick).arg(nextEnd)));
      }

      if (state.WorkSeconds < 0 || state.WorkSeconds > 60 || state.RestSeconds < 0 ||
          state.RestSeconds > 60 || state.WorkMinutes < 0 || state.WorkMinutes >= restAfter ||
          state.RestMinutes < 0 || state.RestMinutes >= restFor) {
        QFAIL(qPrintable(QStringLiteral("counters out of range after tick %1: %2 %3 %4 %5")
                             .arg(tick)
                             .arg(state.WorkMinutes)
                             .arg(state.WorkSeconds)
                             .arg(state.RestMinutes)
                             .arg(state.RestSeconds)));
      }
    }

    QCOMPARE(screen.refused, 0);
    const int cycle = 60 * (restAfter + restFor) + 2;
    QCOMPARE(rests, (kSevenDaysOfTicks - 60 * restAfter - 1) / cycle + 1);
    QVERIFY2(tip == caption || tip == QStringLiteral("Lullet : ") + caption, qPrintable(tip));

    const std::size_t heapAfter = heapInUse();
    QVERIFY2(
        heapAfter <= heapBefore + 16 * 1024,
        qPrintable(
            QStringLiteral("heap in use grew from %1 to %2 bytes").arg(heapBefore).arg(heapAfter)));
    // AddressSanitizer holds freed memory back in quarantine, so the resident size grows under it
    // whatever the program does; the heap figure above still holds there.
    if (!kAddressSanitizer) {
      const long residentAfter = residentKiB();
      QVERIFY2(residentAfter <= residentBefore + 512,
               qPrintable(QStringLiteral("resident size grew from %1 to %2 KiB")
                              .arg(residentBefore)
                              .arg(residentAfter)));
    }
  }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "SoakTest.moc"

#include "clock/SecondClock.h"

#include <QTimer>

#ifdef LULLET_TEST_HOOKS
#include <QByteArray>
#endif

namespace lullet {

namespace {

constexpr int kSecondMs = 1000;

#ifdef LULLET_TEST_HOOKS
// Test builds only: LULLET_TEST_TICK_MS=100 makes a minute of work or rest last six real
// seconds. Anything unreadable or out of range leaves the real second.
int testSecondMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("LULLET_TEST_TICK_MS", &ok);
  return ok && ms >= 10 && ms <= kSecondMs ? ms : kSecondMs;
}
#endif

}  // namespace

int secondClockMs() {
#ifdef LULLET_TEST_HOOKS
  static const int ms = testSecondMs();
  return ms;
#else
  return kSecondMs;
#endif
}

void makeSecondClock(QTimer& timer) {
  const int ms = secondClockMs();
  timer.setInterval(ms);
  // A very coarse timer still ticks once a second, each tick one second after the last; a
  // shortened test second needs the precise one.
  timer.setTimerType(ms == kSecondMs ? Qt::VeryCoarseTimer : Qt::PreciseTimer);
}

}  // namespace lullet

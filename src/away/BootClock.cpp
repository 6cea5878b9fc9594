/*
 * Reads the system clock that runs on through a suspend, cut down to whole milliseconds; a failed
 * read gives 0.
 */
#include "away/BootClock.h"

#include <ctime>

namespace lullet {

qint64 bootClockMs() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
  return qint64{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace lullet

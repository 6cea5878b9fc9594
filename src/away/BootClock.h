#pragma once

#include <QtGlobal>

namespace lullet {

// Milliseconds of CLOCK_BOOTTIME, which, unlike CLOCK_MONOTONIC and Qt's timers, goes on counting
// while the machine is suspended.
qint64 bootClockMs();

}  // namespace lullet

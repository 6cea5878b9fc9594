#include "startup/InstanceStart.h"

#include <algorithm>

namespace lullet {

InstanceStart::InstanceStart(Steps steps, int patienceMs)
    : steps_(std::move(steps)), patienceMs_(patienceMs) {}

StartChoice InstanceStart::choose() {
  const qint64 deadline = steps_.nowMs() + patienceMs_;
  for (;;) {
    // A program without any lock still starts: a missing guard must never keep the breaks away.
    if (steps_.tryLock() != LockResult::Busy) return StartChoice::Run;
    const qint64 left = deadline - steps_.nowMs();
    if (left <= 0) return StartChoice::NoAnswer;
    if (steps_.askToShow(static_cast<int>(left))) return StartChoice::HandedOver;
    const qint64 stillLeft = deadline - steps_.nowMs();
    if (stillLeft <= 0) return StartChoice::NoAnswer;
    steps_.sleepMs(static_cast<int>(std::min<qint64>(kRetryPauseMs, stillLeft)));
  }
}

}  // namespace lullet

#include "away/AwayRule.h"

namespace lullet {

AwayRule::Step AwayRule::next(const Tick& tick) {
  if (!tick.enabled) {
    forget();
    return {};
  }
  if (tick.resting) {
    // What came before the rest is spent on it; the work phase after it counts afresh.
    forget();
    const qint64 slept = tick.sleptMs / 1000;
    if (slept <= 0) return {};
    return {Action::AdvanceRest, slept};
  }
  // Without an idle count the return can't be seen: a sleep counts on the tick it ends only.
  // With one, a count lower than the last means input since the last tick.
  const bool inputSeen = !tick.idleMs || (lastIdleMs_ && *tick.idleMs < *lastIdleMs_);
  if (inputSeen) sleptSinceInputMs_ = 0;
  lastIdleMs_ = tick.idleMs;
  sleptSinceInputMs_ += tick.sleptMs;
  const qint64 awayMs = tick.idleMs.value_or(0) + sleptSinceInputMs_;
  if (awayMs < qint64{tick.restForSeconds} * 1000) return {};
  return {Action::RestartWork, 0};
}

void AwayRule::forget() {
  lastIdleMs_.reset();
  sleptSinceInputMs_ = 0;
}

}  // namespace lullet

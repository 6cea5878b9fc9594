#include "rest/RestWarning.h"

namespace lullet {

RestWarning::Step RestWarning::next(bool enabled, bool resting, int secondsUntilRest,
                                    int workSeconds) {
  if (resting || secondsUntilRest > kSecondsAhead) {
    // A new work interval follows, or the rest is further away again: it gets its own warning.
    warned_ = false;
    return withdraw();
  }
  if (!enabled || workSeconds <= kSecondsAhead) return withdraw();
  if (warned_) return Step::None;
  warned_ = true;
  shown_ = true;
  return Step::Warn;
}

RestWarning::Step RestWarning::withdraw() {
  if (!shown_) return Step::None;
  shown_ = false;
  return Step::Withdraw;
}

}  // namespace lullet

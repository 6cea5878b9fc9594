#include "platform/RestHoldDecision.h"

#include <algorithm>

namespace lullet {

bool RestWindowNeedsRestore(const RestWindowFacts& facts) {
  // A window still on its way to the screen has nothing to put back yet.
  if (!facts.holding || !facts.shown || facts.mapPending) return false;
  return facts.minimised || !facts.mapped || !facts.fullScreen || !facts.fillsScreen ||
         facts.covered;
}

std::int64_t RestHoldPacer::delayForNotice(std::int64_t nowMs) const {
  return std::max(kSettleMs, nextLookMs_ - nowMs);
}

std::int64_t RestHoldPacer::restored(std::int64_t nowMs) {
  // Restoring again right after a restore means the last one was undone: wait longer each time.
  if (restoredLastLook_) gapMs_ = std::min(gapMs_ * 2, kLongestGapMs);
  restoredLastLook_ = true;
  nextLookMs_ = nowMs + gapMs_;
  return gapMs_;
}

void RestHoldPacer::settled() {
  restoredLastLook_ = false;
  gapMs_ = kFirstGapMs;
}

}  // namespace lullet

#include "restscreen/RestHoldDecision.h"

#include <algorithm>
#include <cstdlib>

namespace lullet {

bool RestWindowCoversMonitor(const RestWindowFacts& facts) {
  if (facts.inside.isEmpty() || facts.monitor.isEmpty()) return true;
  return facts.inside.contains(facts.monitor);
}

RestWindowRestore PlanRestWindowRestore(const RestWindowFacts& facts, bool askedAnewInVain) {
  RestWindowRestore plan;
  const bool onScreen = facts.shown && facts.mapped && !facts.minimised;
  const bool covers = !onScreen || RestWindowCoversMonitor(facts);
  const bool granted = !onScreen || facts.fullScreenGranted;
  // Full screen as asked but not as granted: framed, moved, resized, put below a panel, or the
  // state itself dropped by the window manager.
  const bool astray = facts.fullScreen && (!covers || !granted);
  // Without a window manager nobody answers a request of state: only the window's own place is
  // in the program's hands.
  const bool managed = facts.windowManaged;
  plan.mapAnew = (facts.shown && !facts.mapped) || (managed && astray && askedAnewInVain);
  plan.askFullScreenAnew = managed && astray && !plan.mapAnew;
  plan.keepAbove = onScreen && facts.keptBelow;
  plan.placeOnMonitor = managed && !covers && !facts.outline.isEmpty() &&
                        !facts.monitor.contains(facts.outline.center());
  plan.fillMonitor = !managed && !covers;
  // A toolkit that missed the window manager's last word about the size paints only some of the
  // window, or nothing (a size it cannot allocate), however well the window lies. A pixel or two
  // is the rounding of a scale factor.
  const QSize lag = facts.toolkitSize - facts.inside.size();
  plan.syncToolkit = onScreen && !plan.fillMonitor && !facts.toolkitSize.isEmpty() &&
                     !facts.inside.isEmpty() &&
                     (std::abs(lag.width()) > 2 || std::abs(lag.height()) > 2);
  // A window still on its way to the screen has nothing to put back yet.
  plan.needed =
      facts.holding && facts.shown && !facts.mapPending &&
      (facts.minimised || !facts.mapped || !facts.fullScreen || facts.covered || !covers ||
       !granted || plan.keepAbove || plan.syncToolkit || (onScreen && facts.focusElsewhere));
  return plan;
}

QRect RestWindowNormalPlace(const QRect& monitor) {
  // The middle three quarters.
  return monitor.adjusted(monitor.width() / 8, monitor.height() / 8, -monitor.width() / 8,
                          -monitor.height() / 8);
}

std::int64_t RestHoldPacer::delayForNotice(std::int64_t nowMs) const {
  return std::max(kSettleMs, nextLookMs_ - nowMs);
}

std::int64_t RestHoldPacer::restored(std::int64_t nowMs) {
  // Restoring again right after a restore means the last one was undone: wait longer each time.
  if (restoredLastLook_) gapMs_ = std::min(gapMs_ * 2, longestGapMs_);
  restoredLastLook_ = true;
  nextLookMs_ = nowMs + gapMs_;
  return gapMs_;
}

void RestHoldPacer::settled() {
  restoredLastLook_ = false;
  gapMs_ = kFirstGapMs;
}

}  // namespace lullet

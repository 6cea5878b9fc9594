#include "restscreen/RestWindowHold.h"

namespace lullet {

std::optional<std::int64_t> RestWindowHold::look(const RestWindowFacts& facts, std::int64_t nowMs) {
  if (facts.mapPending) return kMapPollMs;
  const RestWindowRestore plan = PlanRestWindowRestore(facts, askedAnew_);
  askedAnew_ = plan.needed && plan.askFullScreenAnew;
  if (!plan.needed) {
    pacer_.settled();
    return std::nullopt;
  }
  // Paced first: the window's own echoes of the restore (a change of state) come while it goes
  // out, and must wait for the look-again.
  const std::int64_t next = pacer_.restored(nowMs);
  restore(facts, plan);
  return next;
}

void RestWindowHold::putInPlace(const RestWindowFacts& facts) {
  restore(facts, PlanRestWindowRestore(facts));
}

void RestWindowHold::restore(const RestWindowFacts& facts, const RestWindowRestore& plan) {
  // The window manager let go of it (another client unmapped it; the toolkit still takes it for
  // shown), or asking for full screen anew did not help: hidden and shown again, it is mapped
  // anew with its states set.
  if (plan.mapAnew) actions_.hide();
  if (plan.askFullScreenAnew) actions_.leaveFullScreen();
  if (plan.placeOnMonitor) actions_.placeOn(RestWindowNormalPlace(facts.monitor));
  actions_.showFullScreen();
  if (plan.fillMonitor) actions_.placeOn(facts.monitor);
  if (plan.syncToolkit) actions_.placeOn(facts.inside);
  if (plan.keepAbove) actions_.keepAbove();
  // Above the others: being active is not enough, a window manager may keep an active window
  // below one that is kept above.
  actions_.raise();
  if (facts.ownBoxOpen) {
    // The close guard's box stays usable above the rest screen, with the focus.
    actions_.raiseOwnBox();
    actions_.activateOwnBox();
  } else {
    actions_.activate();
  }
}

}  // namespace lullet

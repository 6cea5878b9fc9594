#pragma once

#include "restscreen/RestHoldDecision.h"
#include "restscreen/RestWindowActions.h"

#include <cstdint>
#include <optional>

namespace lullet {

// The hold on one rest window, without the window system: looks at the facts it is given, puts
// the window back through `actions` when they are wrong, and says when to look again.
class RestWindowHold {
 public:
  // How often a window that was shown but is not yet mapped is looked at.
  static constexpr std::int64_t kMapPollMs = 50;

  explicit RestWindowHold(RestWindowActions& actions) : actions_(actions) {}

  // How long after a notice at `nowMs` to look at the window.
  std::int64_t delayForNotice(std::int64_t nowMs) const { return pacer_.delayForNotice(nowMs); }

  // A look at `facts` at `nowMs`: puts the window back if need be. Returns how long to wait
  // before the next look, or nothing when the window is as it should be.
  std::optional<std::int64_t> look(const RestWindowFacts& facts, std::int64_t nowMs);

  // Puts the window in its place whatever the facts say (the hold has just begun).
  void putInPlace(const RestWindowFacts& facts);

 private:
  void restore(const RestWindowFacts& facts, const RestWindowRestore& plan);

  RestWindowActions& actions_;
  RestHoldPacer pacer_;
  // The last look asked for full screen anew.
  bool askedAnew_ = false;
};

}  // namespace lullet

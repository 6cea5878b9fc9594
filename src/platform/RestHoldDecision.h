#pragma once

#include <cstdint>

namespace lullet {

// What is known about a rest window at one moment, for deciding whether it must be put back.
struct RestWindowFacts {
  bool holding = false;     // the rest may not be left (a protected rest)
  bool shown = false;       // the program shows the window
  bool minimised = false;   // the window manager has iconified it
  bool mapped = true;       // it is mapped on the screen (false after another client unmapped it)
  bool fullScreen = true;   // it is in the full screen state
  bool covered = false;     // a window that is not one of our own boxes lies above it
  bool mapPending = false;  // shown a moment ago and not yet mapped: the window manager is slow
  bool fillsScreen = true;  // its inside is its screen's whole area (full screen as granted)
};

// Whether the window must be shown full screen and on top again now.
bool RestWindowNeedsRestore(const RestWindowFacts& facts);

// When to look at a held window again, so that it comes back at once without fighting a window
// manager that keeps undoing it: a notice is looked at after a short settle (several notices of
// one change come together), never sooner than a while after the last restore (the window
// manager's answer to it must arrive first; a look-again after each restore catches what it
// missed), and restores that keep being undone come ever more rarely, up to a few seconds apart.
class RestHoldPacer {
 public:
  static constexpr std::int64_t kSettleMs = 30;
  static constexpr std::int64_t kFirstGapMs = 400;
  static constexpr std::int64_t kLongestGapMs = 4000;

  // How long from `nowMs` to wait before looking at the window after a notice.
  std::int64_t delayForNotice(std::int64_t nowMs) const;
  // A restore went out at `nowMs`; returns how long to wait before looking again.
  std::int64_t restored(std::int64_t nowMs);
  // A look found the window as it should be: the next restore may come at once.
  void settled();

 private:
  std::int64_t nextLookMs_ = 0;
  std::int64_t gapMs_ = kFirstGapMs;
  bool restoredLastLook_ = false;
};

}  // namespace lullet

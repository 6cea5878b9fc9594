#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

namespace lullet {

// What is known about a rest window at one moment, for deciding whether it must be put back.
// Places are in the X server's pixels (device pixels: under a scale factor Qt's logical pixels
// differ), empty when unknown (off X11, or the window is not on the screen).
struct RestWindowFacts {
  bool holding = false;    // the rest may not be left (a protected rest)
  bool shown = false;      // the program shows the window
  bool minimised = false;  // the window manager has iconified it
  bool mapped = true;      // it is mapped on the screen (false after another client unmapped it)
  bool fullScreen = true;  // the toolkit has it in the full screen state
  bool fullScreenGranted = true;  // the window manager has it in that state too (when known)
  bool keptBelow = false;         // the window manager keeps it below others (asked by a client)
  bool covered = false;           // a window that is not one of our own boxes lies above it
  bool focusElsewhere = false;    // no window of the program has the keyboard focus: what is
                                  // typed goes to a window hidden under the rest
  bool windowManaged = true;      // a window manager runs (it may have been ended mid-rest)
  bool mapPending = false;  // shown a moment ago and not yet mapped: the window manager is slow
  bool ownBoxOpen = false;  // one of our own boxes (the close guard's) is open above it
  QRect inside;             // the window's own area, in root coordinates
  QRect outline;            // the outline of what holds it: the window manager's frame, or itself
  QRect monitor;            // the monitor the window is meant to cover
  QSize toolkitSize;        // the size the toolkit takes the window for (and paints), in the same
                            // pixels; empty when unknown
};

// How a rest window is put back. Whatever else, it is then shown full screen, raised and given
// the focus (or our own box above it is).
struct RestWindowRestore {
  bool needed = false;             // something is wrong: put it back now
  bool mapAnew = false;            // hide it first, to be mapped anew with its states set
  bool askFullScreenAnew = false;  // leave full screen and ask again: a window manager only
                                   // answers a change of state
  bool placeOnMonitor = false;     // place it on its monitor first (lying elsewhere): a window
                                   // manager makes a window full screen where it lies
  bool fillMonitor = false;  // no window manager runs to make it full screen: the window itself
                             // is placed over the whole monitor, as the server then allows
  bool syncToolkit = false;  // the toolkit takes the window for another size than the server
                             // has: it is told the window's place, and paints all of it again
  bool keepAbove = false;    // out of the below state and into the above one again: a window kept
                             // below stays under the docks and panels however often it is raised
};

// Whether the window covers its whole monitor, as far as is known (true when either is unknown).
// A frame around a window that covers it lies off the monitor and does no harm.
bool RestWindowCoversMonitor(const RestWindowFacts& facts);

// Whether and how the window must be put back now. `askedAnewInVain`: the last restore asked for
// full screen anew and the window is still not in it as it should be; it is then mapped anew
// instead (fluxbox may keep a window's title bar in its full screen frame, 19 px down, whatever
// it is asked).
RestWindowRestore PlanRestWindowRestore(const RestWindowFacts& facts, bool askedAnewInVain = false);

// Whether the window must be shown full screen and on top again now.
inline bool RestWindowNeedsRestore(const RestWindowFacts& facts) {
  return PlanRestWindowRestore(facts).needed;
}

// Where on `monitor` a held window lies when it is not full screen, the place a window manager
// gives it back when it leaves full screen: inside the monitor, never all of it (asked for full
// screen anew, fluxbox keeps the title bar of a window as large as its monitor in the full
// screen frame, 19 px down).
QRect RestWindowNormalPlace(const QRect& monitor);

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

  // Restores come at most `longestGapMs` apart while they keep being undone.
  explicit RestHoldPacer(std::int64_t longestGapMs = kLongestGapMs) : longestGapMs_(longestGapMs) {}

  // How long from `nowMs` to wait before looking at the window after a notice.
  std::int64_t delayForNotice(std::int64_t nowMs) const;
  // A restore went out at `nowMs`; returns how long to wait before looking again.
  std::int64_t restored(std::int64_t nowMs);
  // A look found the window as it should be: the next restore may come at once.
  void settled();

 private:
  std::int64_t longestGapMs_;
  std::int64_t nextLookMs_ = 0;
  std::int64_t gapMs_ = kFirstGapMs;
  bool restoredLastLook_ = false;
};

}  // namespace lullet

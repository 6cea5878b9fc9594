#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>

struct xcb_connection_t;

namespace lullet {

// What the X server tells about one of our top-level windows, each fact read with a round trip.
// Off X11 it knows nothing, and says the window is mapped and uncovered.
class X11WindowFacts {
 public:
  // A notice from the X server that may mean a window was put aside. SizeBeyondScreens: the
  // window manager's word that the window is larger than the whole screen, which the toolkit must
  // not take in.
  enum class Notice { None, Unmapped, Obscured, Restacked, Reconfigured, SizeBeyondScreens };

  // Where a window lies, in root coordinates: its own area, and the outline of the child of the
  // root window that holds it (the window manager's frame, or the window itself when it is not
  // framed). Empty when it is not viewable or unknown.
  struct Place {
    QRect inside;
    QRect outline;
    std::uint32_t topLevel = 0;
  };

  X11WindowFacts();

  bool isListening() const { return connection_ != nullptr; }

  // Asks the server to tell about restacking on the root window (the window manager's stacking
  // list and active window), without dropping what the toolkit asked for there already.
  void listenToStacking();

  // Asks the server to tell when `frame` (the window manager's frame around one of ours) is
  // moved or resized. A frame that is gone already is no error.
  void listenToFrame(std::uint32_t frame);

  // Asks the server to tell when `id` (one of ours) is obscured, whoever covers it: a window that
  // bypasses the window manager (override-redirect), or any window once no window manager runs,
  // changes no stacking list. The toolkit's own events on it stay asked for.
  void listenToVisibility(std::uint32_t id);

  // Whether a window manager runs: the check window named on the root window is there and names
  // itself, as the Extended Window Manager Hints have it. True when unknown.
  bool windowManagerRunning() const;

  // What an xcb event from the toolkit's native event filter says about window `id`, held in the
  // window manager's frame `frame` (0 when none is known).
  Notice noticeFor(const void* xcbEvent, std::uint32_t id, std::uint32_t frame = 0) const;

  // Whether `id` is mapped and viewable (true when unknown).
  bool isViewable(std::uint32_t id) const;

  Place placeOf(std::uint32_t id) const;

  // The states the window manager has `id` in, as its _NET_WM_STATE says: full screen (true when
  // unknown) and below others.
  struct WmStates {
    bool fullScreen = true;
    bool below = false;
  };
  WmStates wmStatesOf(std::uint32_t id) const;

  // Asks the window manager to take `id` out of its below state and keep it above others.
  void keepAbove(std::uint32_t id) const;

  // Puts what holds `id` (the window manager's frame, or the window itself) on top of every other
  // child of the root window: a window that bypasses the window manager (override-redirect) is
  // above everything it manages, however often the window manager raises the frame among those.
  void raiseTopLevel(std::uint32_t id) const;

  // The area of the monitor the X server calls `name` (as the toolkit names its screens), empty
  // when there is none.
  QRect monitorNamed(const QByteArray& name) const;

  // Whether a viewable managed window above `id` in the window manager's stacking order overlaps
  // it; the windows in `exempt` (our own boxes) don't count.
  bool isCovered(std::uint32_t id, const QList<std::uint32_t>& exempt) const;

 private:
  bool beyondScreens(int width, int height) const;

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t stackingAtom_ = 0;
  std::uint32_t activeAtom_ = 0;
  std::uint32_t stateAtom_ = 0;
  std::uint32_t fullScreenAtom_ = 0;
  std::uint32_t aboveAtom_ = 0;
  std::uint32_t belowAtom_ = 0;
  std::uint32_t wmCheckAtom_ = 0;
};

}  // namespace lullet

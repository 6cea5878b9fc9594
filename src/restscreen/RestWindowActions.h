#pragma once

#include <QRect>

namespace lullet {

// What can be done to a held rest window to put it back. The widget side does it to the real
// window; a test records it.
class RestWindowActions {
 public:
  virtual ~RestWindowActions() = default;

  // Hidden, to be shown (and so mapped) anew.
  virtual void hide() = 0;
  // Out of the full screen state, to ask for it again.
  virtual void leaveFullScreen() = 0;
  // Moved and sized to `place`, in the X server's pixels.
  virtual void placeOn(const QRect& place) = 0;
  virtual void showFullScreen() = 0;
  // Out of the window manager's below state, into its above state (as when it was shown).
  virtual void keepAbove() = 0;
  virtual void raise() = 0;
  virtual void activate() = 0;
  // Our own box that is open above the window (the close guard's): raised, and given the focus.
  virtual void raiseOwnBox() = 0;
  virtual void activateOwnBox() = 0;
};

}  // namespace lullet

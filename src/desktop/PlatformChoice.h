#pragma once

#include <QByteArray>

namespace lullet {

// What the environment says about the desktop session, as the program finds it at start.
struct SessionEnvironment {
  QByteArray qtPlatform;      // QT_QPA_PLATFORM: the user's own choice, when set
  QByteArray waylandDisplay;  // WAYLAND_DISPLAY
  QByteArray x11Display;      // DISPLAY (under Wayland: XWayland's)
  QByteArray sessionType;     // XDG_SESSION_TYPE
};

// The Qt platform plugin the program asks for, or empty to leave the toolkit's own choice.
//
// In a Wayland session that also offers XWayland, the program runs as an X client: a Wayland
// client can neither keep a window above the others nor learn that it was minimised, so a
// protected rest could be put aside there; as an X client under the compositor's own window
// manager (mutter, kwin) the rest windows are full screen on every monitor and held. A platform
// the user names in QT_QPA_PLATFORM is always kept.
QByteArray ChooseQtPlatform(const SessionEnvironment& environment);

// The session as the process's environment describes it.
SessionEnvironment CurrentSessionEnvironment();

}  // namespace lullet

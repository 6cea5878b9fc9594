#pragma once

#include "away/IdleSource.h"

#include <QString>

#include <functional>
#include <memory>

namespace lullet {

// The facts of the login session that tell which idle source can speak for it.
struct SessionFacts {
  QString sessionType;          // XDG_SESSION_TYPE: "x11", "wayland", "tty", or empty
  bool waylandDisplay = false;  // WAYLAND_DISPLAY is set
  bool x11Display = false;      // DISPLAY is set
  QString desktop;              // XDG_CURRENT_DESKTOP: names joined by ":", as "ubuntu:GNOME"

  static SessionFacts fromEnvironment();
};

enum class IdleSourceKind { None, X11, Wayland, Mutter };

// Chosen by the session, not by the platform Qt runs on: in a Wayland session an X server is
// XWayland, which sees only the input that goes to X clients, so its idle count would be wrong.
// GNOME's compositor counts all input itself, on X11 as on Wayland.
IdleSourceKind idleSourceFor(const SessionFacts& session);

// How the program reaches the idle source of its session: whether there is one, asked without
// opening anything that lasts (a Wayland compositor is asked over a connection closed at once),
// and opening it.
struct IdleSources {
  std::function<bool()> offered;
  std::function<std::unique_ptr<IdleSource>()> open;

  // The sources of the session the program runs in.
  static IdleSources ofSession();
};

}  // namespace lullet

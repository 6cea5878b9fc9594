/*
 * Judges whether a display can be used: one check reads only environment variables, the other may
 * open a trial X11 connection, and each has its own error text.
 */
#include "platform/DisplayCheck.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace lullet {

bool haveGraphicalDisplay() {
  // QT_QPA_PLATFORM names a platform that may need no display at all (offscreen, vnc).
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString noDisplayMessage() {
  return QStringLiteral(
      "lullet: cannot start: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
      "start Lullet from your desktop session.");
}

bool canReachDisplay() {
  // Only plain X11 is tried; true from here means no trial was made.
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
      !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return true;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even on failure, so it is freed either way, after its error is
  // read.
  xcb_disconnect(connection);
  return ok;
}

QString unreachableDisplayMessage() {
  return QStringLiteral("lullet: cannot start: the graphical display %1 does not answer.")
      .arg(qEnvironmentVariable("DISPLAY"));
}

}  // namespace lullet

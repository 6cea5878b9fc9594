/*
 * Judges the display before the toolkit starts on it: first by environment variables alone, then,
 * for X11, by opening a short connection. Both checks follow the platform named in
 * QT_QPA_PLATFORM, if any.
 */
#include "desktop/DisplayCheck.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace lullet {

namespace {

// The platform plugin asked for, without its options ("xcb:foo" gives "xcb").
QString requestedPlatform() {
  return qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0).trimmed();
}

// A variable set to an empty string counts as unset.
bool isSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

}  // namespace

bool haveGraphicalDisplay() {
  const QString platform = requestedPlatform();
  if (platform == QLatin1String("xcb")) return isSet("DISPLAY");
  if (platform.startsWith(QLatin1String("wayland"))) return isSet("WAYLAND_DISPLAY");
  // Other plugins (offscreen, vnc, eglfs) need no desktop session.
  if (!platform.isEmpty()) return true;
  return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

QString noDisplayMessage() {
  return QStringLiteral(
      "lullet: cannot start: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
      "start Lullet from your desktop session.");
}

bool canReachDisplay() {
  const QString platform = requestedPlatform();
  // With no platform named, X11 is tested only when DISPLAY stands alone: DISPLAY=:0 beside
  // WAYLAND_DISPLAY=wayland-0 gives true without a connection.
  const bool x11 = platform == QLatin1String("xcb") ||
                   (platform.isEmpty() && isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"));
  if (!x11) return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even when it fails, so it is released on both outcomes.
  xcb_disconnect(connection);
  return ok;
}

QString unreachableDisplayMessage() {
  return QStringLiteral("lullet: cannot start: the graphical display %1 does not answer.")
      .arg(qEnvironmentVariable("DISPLAY"));
}

}  // namespace lullet

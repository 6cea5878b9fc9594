/*
 * Decides from a passed-in snapshot of the environment, so the rule itself reads no process state.
 */
#include "desktop/PlatformChoice.h"

#include <QtGlobal>

namespace lullet {

QByteArray ChooseQtPlatform(const SessionEnvironment& environment) {
  if (!environment.qtPlatform.trimmed().isEmpty()) return {};
  const bool wayland = !environment.waylandDisplay.isEmpty() ||
                       environment.sessionType == QByteArrayLiteral("wayland");
  // WAYLAND_DISPLAY=wayland-0 with DISPLAY=:0 gives "xcb"; without DISPLAY the result is empty.
  if (!wayland || environment.x11Display.isEmpty()) return {};
  return QByteArrayLiteral("xcb");
}

SessionEnvironment CurrentSessionEnvironment() {
  return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
          qgetenv("XDG_SESSION_TYPE")};
}

}  // namespace lullet

/*
 * Recognises Wayland by the plugin name's prefix; before the application object exists,
 * isWayland() is false.
 */
#include "desktop/WindowSystem.h"

#include <QGuiApplication>

namespace lullet {

bool isWaylandPlatform(QStringView platformName) {
  return platformName.startsWith(QLatin1String("wayland"));
}

bool isWayland() { return qGuiApp && isWaylandPlatform(QGuiApplication::platformName()); }

}  // namespace lullet

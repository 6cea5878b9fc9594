#pragma once

#include <QStringView>

namespace lullet {

// Whether a Qt platform plugin's name stands for Wayland ("wayland", "wayland-egl", ...).
bool isWaylandPlatform(QStringView platformName);

// Whether the running application talks to a Wayland compositor.
bool isWayland();

}  // namespace lullet

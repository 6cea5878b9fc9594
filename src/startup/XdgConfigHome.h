#pragma once

#include <QString>

namespace lullet {

// The user's settings folder as the XDG base directories name it: $XDG_CONFIG_HOME when that is
// an absolute path, ~/.config otherwise.
QString xdgConfigHome();

}  // namespace lullet

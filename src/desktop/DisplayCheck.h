#pragma once

#include <QString>

namespace lullet {

// Whether a graphical session is reachable from the environment. Without one the program says so
// in one line instead of letting the toolkit abort.
bool haveGraphicalDisplay();
QString noDisplayMessage();

// Whether the X display named by DISPLAY answers (true when X11 is not what will be used).
bool canReachDisplay();
QString unreachableDisplayMessage();

}  // namespace lullet

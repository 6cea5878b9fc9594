#pragma once

class QWidget;

namespace lullet {

// Asks the window manager to leave a window off the taskbar (and the pager). `mapped` says
// whether the window is on screen already: an unmapped window carries the hint as a property, a
// mapped one asks the window manager by message. Does nothing where X11 is not in use.
void setSkipTaskbar(QWidget& window, bool skip, bool mapped);

}  // namespace lullet

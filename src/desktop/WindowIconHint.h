#pragma once

class QWidget;

namespace lullet {

// Takes the program's icon off a window about to be mapped, for the rest windows: a rest covers
// every taskbar, and an X window manager that is given an icon prepares it (fluxbox: some 5 ms
// for each rest window, one after the other, before it maps the next). Window switchers still
// show the installed icon, found by the window's class. Call it after the window was created and
// before it is mapped, as from its show event; does nothing where X11 is not in use.
void leaveOutWindowIcon(QWidget& window);

}  // namespace lullet

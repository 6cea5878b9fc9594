#pragma once

class QScreen;
class QWidget;

namespace lullet {

// Whether rest windows cover a screen by asking for full screen on it: on Wayland a window's
// position means nothing, so a window can't be put on a monitor by moving it there.
bool CoversByFullScreen();

// Makes `window` cover `screen` (the primary one when null). On X11 the window stays an ordinary
// framed window whose outer frame, title bar included, lies on the screen's area, unless it is
// full screen already (a protected rest); on Wayland it goes full screen on that screen. May be
// called again when the screen changed.
void CoverScreen(QWidget& window, QScreen* screen);

// When, in milliseconds after a rest window is shown, it covers its screen again: its frame's size
// is known only once the window manager has framed it, which on a busy machine (or while the first
// paint decodes a large picture) can take a second or more.
inline constexpr int kCoverAgainMs[] = {0, 100, 400, 1000, 2500};

}  // namespace lullet

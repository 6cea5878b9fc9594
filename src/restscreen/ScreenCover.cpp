#include "restscreen/ScreenCover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace lullet {

namespace {

void coverByFrame(QWidget& window, QScreen* screen) {
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // The window's own size is what is left inside the frame the window manager draws.
  const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
  window.setFixedSize(area.width() - frame.left() - frame.right(),
                      area.height() - frame.top() - frame.bottom());
  window.move(area.topLeft());
}

void coverByFullScreen(QWidget& window, QScreen* screen) {
  // The window manager gives the size; a fixed one would keep the window from filling the
  // screen (mutter refuses full screen to a window of fixed size that is not the monitor's).
  window.setMinimumSize(0, 0);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window.winId();  // a window handle to name the screen on, before the first show
  QWindow* handle = window.windowHandle();
  if (screen && handle && handle->screen() != screen) {
    // Full screen is asked for on the window's output when the state changes: leave it first, so
    // a window already full screen asks again for its new screen.
    if (window.isFullScreen()) window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
    handle->setScreen(screen);
  }
  if (screen && !CoversByFullScreen()) {
    // An X window manager makes a window full screen on the monitor the window lies on, and keeps
    // it fitted to that monitor when the monitor changes: a window is put there before it maps,
    // and a shown one only when it lies on another monitor, leaving full screen to move.
    const QRect area = screen->geometry();
    if (!window.isVisible()) {
      window.setGeometry(area);
    } else if (!area.contains(window.geometry().center())) {
      window.setWindowState(window.windowState() & ~Qt::WindowFullScreen);
      window.setGeometry(area);
    }
  }
  window.setWindowState(window.windowState() | Qt::WindowFullScreen);
}

}  // namespace

bool CoversByFullScreen() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void CoverScreen(QWidget& window, QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  // A window kept full screen (a protected rest's) stays so on X11 too.
  if (CoversByFullScreen() || window.windowState().testFlag(Qt::WindowFullScreen)) {
    coverByFullScreen(window, screen);
  } else {
    coverByFrame(window, screen);
  }
}

}  // namespace lullet

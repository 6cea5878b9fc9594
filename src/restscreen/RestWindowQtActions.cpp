#include "restscreen/RestWindowQtActions.h"

#include "desktop/X11WindowFacts.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace lullet {

QWidget* RestWindowQtActions::openOwnBox() {
  // The modal ones: the close guard's "must wait" box.
  return QApplication::activeModalWidget();
}

void RestWindowQtActions::hide() { window_.hide(); }

void RestWindowQtActions::leaveFullScreen() {
  window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
}

void RestWindowQtActions::placeOn(const QRect& place) {
  // The toolkit scales a window's place about its screen's top left corner, which it keeps in
  // the server's pixels.
  const QScreen* screen = screen_ ? screen_() : nullptr;
  const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
  const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
  const QPointF topLeft = QPointF(origin) + QPointF(place.topLeft() - origin) / scale;
  const QSizeF size = QSizeF(place.size()) / scale;
  window_.setGeometry(QRectF(topLeft, size).toAlignedRect());
}

void RestWindowQtActions::showFullScreen() { window_.showFullScreen(); }

void RestWindowQtActions::keepAbove() {
  // The toolkit sends the above state only when its flag changes, and changing it hides the
  // window: asked of the window manager directly.
  x11_.keepAbove(static_cast<std::uint32_t>(window_.internalWinId()));
}

void RestWindowQtActions::raise() {
  window_.raise();
  x11_.raiseTopLevel(static_cast<std::uint32_t>(window_.internalWinId()));
}

void RestWindowQtActions::activate() { window_.activateWindow(); }

void RestWindowQtActions::raiseOwnBox() {
  if (QWidget* box = openOwnBox()) box->raise();
}

void RestWindowQtActions::activateOwnBox() {
  if (QWidget* box = openOwnBox()) box->activateWindow();
}

}  // namespace lullet

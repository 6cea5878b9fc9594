#include "platform/RestWindowKeeper.h"

#include <QEvent>
#include <QTimer>

namespace lullet {

RestWindowKeeper::RestWindowKeeper(QWidget& window, std::function<bool()> holding)
    : window_(window), holding_(std::move(holding)) {
  window_.installEventFilter(this);
}

void RestWindowKeeper::refresh() {
  const bool hold = holding_ && holding_();
  if (hold == held_) return;
  held_ = hold;
  const bool shown = window_.isVisible();
  window_.setWindowFlag(Qt::WindowStaysOnTopHint, hold);
  if (hold) {
    window_.setWindowState(window_.windowState() | Qt::WindowFullScreen);
  } else {
    window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
  }
  if (shown) restore();
}

void RestWindowKeeper::restore() {
  window_.showFullScreen();
  window_.raise();
  window_.activateWindow();
}

bool RestWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::WindowStateChange && held_ &&
      window_.isMinimized()) {
    QTimer::singleShot(0, this, [this] {
      if (held_) restore();
    });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lullet

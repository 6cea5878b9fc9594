#include "restscreen/RestScreenCover.h"

#include "desktop/WindowIconHint.h"
#include "platform/ImageControl.h"
#include "platform/WindowPixels.h"
#include "restscreen/RestScreenCovers.h"
#include "restscreen/ScreenCover.h"
#include "restscreen/WallpaperTiling.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace lullet {

RestScreenCover::RestScreenCover(RestScreenCovers& covers, std::uintptr_t screenId)
    : covers_(&covers),
      screenId_(screenId),
      watch_([this] { replaceLostWindow(); }),
      keeper_(*this, [this] { return covers_ && covers_->holding(); }) {
  setObjectName(QStringLiteral("RestScreenCover"));
  setWindowTitle(QStringLiteral("Time for a rest"));
  // The rest screen's frame: a fixed dialog border with the close box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  image_ = new ImageControl(this);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setAccessibleName(QStringLiteral("Rest picture"));
  watch_.watch(this);
}

QScreen* RestScreenCover::screen() const { return RestScreenCovers::screenOf(screenId_); }

void RestScreenCover::placeOn(QScreen* screen) {
  if (!screen) return;
  CoverScreen(*this, screen);
  keeper_.placedOn(screen);
  placedAt_ = screen->geometry();
  // Centred on the monitor as the rest screen centres it on its own: inside the window, frame
  // not subtracted.
  image_->move(placedAt_.width() / 2 - image_->width() / 2,
               placedAt_.height() / 2 - image_->height() / 2);
}

void RestScreenCover::showLook() {
  if (!covers_) return;
  const CoverLook look = covers_->look();
  image_->setPicture(look.picture);
  image_->resize(look.imageSize);
  image_->move(placedAt_.width() / 2 - image_->width() / 2,
               placedAt_.height() / 2 - image_->height() / 2);
  image_->setVisible(look.imageShown);
  // A screen reader can't read the line drawn instead of a picture.
  if (accessibleDescription() != look.noPictureText) setAccessibleDescription(look.noPictureText);
  update();
}

void RestScreenCover::paintEvent(QPaintEvent* event) {
  if (!covers_) return;
  QPainter painter(this);
  const CoverLook look = covers_->look();
  if (look.tiled) TileWallpaper(painter, size(), covers_->tile(), event->rect());
  if (!look.noPictureText.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, look.noPictureText);
  }
}

void RestScreenCover::closeEvent(QCloseEvent* event) {
  // Whether it closes is the rest screen's decision; if it does, it takes this window along.
  event->ignore();
  if (covers_) covers_->closeRequested();
}

void RestScreenCover::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  leaveOutWindowIcon(*this);
  FaultInWindowPixels(*this);
  for (int delay : kCoverAgainMs) {
    QTimer::singleShot(delay, this, [this] { placeOn(screen()); });
  }
}

void RestScreenCover::replaceLostWindow() {
  // Another client destroyed the window: Qt still holds the dead one, so let it go and show a
  // new one. Losing it counts as closing it unless the rest screen is one that comes back.
  const bool shown = isVisible();
  hide();
  destroy();
  if (shown) show();
  if (covers_ && !covers_->comesBackWhenLost()) covers_->closeRequested();
}

}  // namespace lullet

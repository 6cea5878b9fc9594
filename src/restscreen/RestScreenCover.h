#pragma once

#include "desktop/NativeWindowWatch.h"
#include "restscreen/RestWindowKeeper.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>

class QScreen;

namespace lullet {

class ImageControl;
class RestScreenCovers;

// A rest window on a monitor other than the primary one, showing the rest screen's picture
// centred on its monitor or tiled over it. It has no life of its own: closing it is closing the
// rest screen, and the rest screen takes it away when it goes.
class RestScreenCover : public QWidget {
  Q_OBJECT

 public:
  RestScreenCover(RestScreenCovers& covers, std::uintptr_t screenId);

  std::uintptr_t screenId() const { return screenId_; }
  // The screen area it was last put on.
  const QRect& placedAt() const { return placedAt_; }
  ImageControl* image() const { return image_; }
  RestWindowKeeper& keeper() { return keeper_; }

  // Covers `screen` and centres the picture on it.
  void placeOn(QScreen* screen);
  // Takes the rest screen's picture as it now stands.
  void showLook();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QScreen* screen() const;
  void replaceLostWindow();

  QPointer<RestScreenCovers> covers_;  // gone before this window is deleted
  std::uintptr_t screenId_;
  QRect placedAt_;
  ImageControl* image_ = nullptr;
  NativeWindowWatch watch_;
  // Keeps a protected rest's cover on its monitor and above other windows.
  RestWindowKeeper keeper_;
};

}  // namespace lullet

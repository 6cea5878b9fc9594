#pragma once

#include "restscreen/RestWindowActions.h"

#include <functional>

class QScreen;
class QWidget;

namespace lullet {

class X11WindowFacts;

// The rest window's actions done to the widget through the toolkit. `screen` names the screen
// the window is meant for, in whose pixels a place on it is given; `x11` asks the window manager
// for what the toolkit has no call for.
class RestWindowQtActions : public RestWindowActions {
 public:
  RestWindowQtActions(QWidget& window, std::function<QScreen*()> screen, const X11WindowFacts& x11)
      : window_(window), screen_(std::move(screen)), x11_(x11) {}

  void hide() override;
  void leaveFullScreen() override;
  void placeOn(const QRect& place) override;
  void showFullScreen() override;
  void keepAbove() override;
  void raise() override;
  void activate() override;
  void raiseOwnBox() override;
  void activateOwnBox() override;

  // The program's own box open above the rest window, if any.
  static QWidget* openOwnBox();

 private:
  QWidget& window_;
  std::function<QScreen*()> screen_;
  const X11WindowFacts& x11_;
};

}  // namespace lullet

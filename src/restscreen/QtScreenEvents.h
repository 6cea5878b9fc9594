#pragma once

#include "restscreen/ScreenEvents.h"

#include <cstdint>

class QScreen;

namespace lullet {

// The window system's screens, as Qt reports them. A screen's id is its QScreen's address, which
// stays while the screen exists.
class QtScreenEvents : public ScreenEvents {
  Q_OBJECT

 public:
  QtScreenEvents();

  QList<ScreenPlace> screens() const override;
  ScreenPlace primary() const override;

  static std::uintptr_t idOf(const QScreen* screen);
  // Null once the screen is gone.
  static QScreen* screenOf(std::uintptr_t id);

 private:
  void follow(QScreen* screen);
  static ScreenPlace placeOf(const QScreen* screen);
};

}  // namespace lullet

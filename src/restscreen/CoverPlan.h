#pragma once

#include <QList>
#include <QRect>

#include <cstdint>

namespace lullet {

// One screen as the window system reports it: an identity that stays while the screen exists,
// and its place on the desktop.
struct ScreenPlace {
  std::uintptr_t id = 0;
  QRect geometry;

  bool operator==(const ScreenPlace& other) const {
    return id == other.id && geometry == other.geometry;
  }
};

// What to do to the rest windows after the screens changed, so that every monitor is covered:
// the rest screen itself on the primary screen, one extra window on each other screen.
struct CoverChanges {
  bool replaceRestScreen = false;  // the primary screen is another one, or moved, or resized
  QList<ScreenPlace> add;          // screens that get a new extra window
  QList<ScreenPlace> move;         // extra windows that follow their screen to a new place
  QList<std::uintptr_t> remove;    // extra windows whose screen is gone or needs none now

  bool isEmpty() const {
    return !replaceRestScreen && add.isEmpty() && move.isEmpty() && remove.isEmpty();
  }
};

// The screens that need an extra window besides the primary one, in the order given. A screen
// lying wholly inside the primary one or inside a screen already chosen (a mirror) is covered
// already; an empty one needs nothing.
QList<ScreenPlace> ScreensToCover(std::uintptr_t primary, const QList<ScreenPlace>& screens);

// From the screens as they are now, where the rest screen was placed and where the extra windows
// stand, what has to change.
CoverChanges PlanCovers(std::uintptr_t primary, const QList<ScreenPlace>& screens,
                        const ScreenPlace& restScreenAt, const QList<ScreenPlace>& covers);

}  // namespace lullet

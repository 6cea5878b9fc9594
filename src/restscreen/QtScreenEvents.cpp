/*
 * Translates Qt's screen signals into those of ScreenEvents, and QScreen objects into ids with
 * geometry. Screens present at construction and those added later are both followed for geometry
 * changes. An id is never cast back to a pointer: it is looked up among the current screens, so an
 * outdated one is not dereferenced.
 */
#include "restscreen/QtScreenEvents.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace lullet {

QtScreenEvents::QtScreenEvents() {
  auto* app = qGuiApp;
  connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    // Followed before listeners hear of it, so a geometry change during their work is reported
    // too.
    follow(screen);
    emit screenAdded();
  });
  connect(app, &QGuiApplication::screenRemoved, this, &ScreenEvents::screenRemoved);
  connect(app, &QGuiApplication::primaryScreenChanged, this, &ScreenEvents::primaryChanged);
  for (QScreen* screen : QGuiApplication::screens()) follow(screen);
}

// Qt detects a repeated connection only between member functions; a lambda here would defeat that.
void QtScreenEvents::follow(QScreen* screen) {
  // Once per screen, however often it is reported added.
  connect(screen, &QScreen::geometryChanged, this, &ScreenEvents::geometryChanged,
          Qt::UniqueConnection);
}

QList<ScreenPlace> QtScreenEvents::screens() const {
  QList<ScreenPlace> places;
  for (const QScreen* screen : QGuiApplication::screens()) places.append(placeOf(screen));
  return places;
}

ScreenPlace QtScreenEvents::primary() const { return placeOf(QGuiApplication::primaryScreen()); }

std::uintptr_t QtScreenEvents::idOf(const QScreen* screen) {
  return reinterpret_cast<std::uintptr_t>(screen);
}

QScreen* QtScreenEvents::screenOf(std::uintptr_t id) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const auto it = std::find_if(screens.begin(), screens.end(),
                               [id](const QScreen* screen) { return idOf(screen) == id; });
  return it == screens.end() ? nullptr : *it;
}

ScreenPlace QtScreenEvents::placeOf(const QScreen* screen) {
  // Without a screen the id is 0, which no QScreen's address equals.
  return screen ? ScreenPlace{idOf(screen), screen->geometry()} : ScreenPlace{};
}

}  // namespace lullet

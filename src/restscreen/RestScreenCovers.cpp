#include "restscreen/RestScreenCovers.h"

#include "platform/ScreenPixels.h"
#include "restscreen/RestScreenCover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace lullet {

RestScreenCovers::RestScreenCovers(Services services) : services_(std::move(services)) {
  restScreenAt_ = placeOf(QGuiApplication::primaryScreen());
  auto* app = qGuiApp;
  connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    follow(screen);
    scheduleRefresh();
  });
  connect(app, &QGuiApplication::screenRemoved, this, [this] { scheduleRefresh(); });
  connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { scheduleRefresh(); });
  for (QScreen* screen : QGuiApplication::screens()) follow(screen);
}

RestScreenCovers::~RestScreenCovers() {
  for (RestScreenCover* cover : covers_) {
    cover->hide();
    // A cover's own close request may be what ends the rest screen, and with it this object.
    cover->deleteLater();
  }
}

void RestScreenCovers::follow(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this] { scheduleRefresh(); });
}

void RestScreenCovers::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  // Screen changes come in bursts (a monitor removed makes another primary and moves a third):
  // cover once they are all in.
  QTimer::singleShot(50, this, [this] {
    refreshPending_ = false;
    refresh();
  });
}

std::uintptr_t RestScreenCovers::idOf(const QScreen* screen) {
  return reinterpret_cast<std::uintptr_t>(screen);
}

QScreen* RestScreenCovers::screenOf(std::uintptr_t id) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const auto it = std::find_if(screens.begin(), screens.end(),
                               [id](const QScreen* screen) { return idOf(screen) == id; });
  return it == screens.end() ? nullptr : *it;
}

ScreenPlace RestScreenCovers::placeOf(const QScreen* screen) {
  return screen ? ScreenPlace{idOf(screen), screen->geometry()} : ScreenPlace{};
}

void RestScreenCovers::refresh() {
  QList<ScreenPlace> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.append(placeOf(screen));
  QList<ScreenPlace> standing;
  for (const RestScreenCover* cover : covers_) {
    standing.append(ScreenPlace{cover->screenId(), cover->placedAt()});
  }
  const ScreenPlace primary = placeOf(QGuiApplication::primaryScreen());
  const CoverChanges changes = PlanCovers(primary.id, screens, restScreenAt_, standing);
  if (changes.isEmpty()) return;
  // Covers of another size may show more of the tile.
  tileDecoded_ = false;
  tile_ = QImage();

  if (changes.replaceRestScreen) {
    restScreenAt_ = primary;
    services_.primaryMoved();
  }
  for (std::uintptr_t id : changes.remove) {
    const auto it =
        std::find_if(covers_.begin(), covers_.end(),
                     [id](const RestScreenCover* cover) { return cover->screenId() == id; });
    if (it == covers_.end()) continue;
    (*it)->hide();
    (*it)->deleteLater();
    covers_.erase(it);
  }
  for (const ScreenPlace& place : changes.move) {
    for (RestScreenCover* cover : covers_) {
      if (cover->screenId() == place.id) cover->placeOn(screenOf(place.id));
    }
  }
  for (const ScreenPlace& place : changes.add) {
    auto* cover = new RestScreenCover(*this, place.id);
    covers_.push_back(cover);
    // Held first: a held cover is placed full screen rather than framed.
    cover->keeper().refresh();
    cover->placeOn(screenOf(place.id));
    cover->showLook();
    cover->show();
  }
}

void RestScreenCovers::lookChanged() {
  tileDecoded_ = false;
  tile_ = QImage();
  for (RestScreenCover* cover : covers_) cover->showLook();
}

void RestScreenCovers::refreshKeepers() {
  for (RestScreenCover* cover : covers_) cover->keeper().refresh();
}

const QImage& RestScreenCovers::tile() {
  if (!tileDecoded_) {
    // One decode for every cover: as much of the picture as the largest of them can show.
    QSize largest;
    // (In device pixels: at a scale factor a window holds more pixels than its logical size.)
    for (const RestScreenCover* cover : covers_) {
      largest =
          largest.expandedTo(LogicalSizeCovering(cover->size(), 1.0 / cover->devicePixelRatioF()));
    }
    tile_ = services_.look().picture.pixelsCutTo(largest);
    tileDecoded_ = true;
  }
  return tile_;
}

void RestScreenCovers::closeRequested() {
  // Closing may end the rest screen and this object with it: call a copy.
  const std::function<void()> request = services_.closeRequested;
  if (request) request();
}

}  // namespace lullet

#include "restscreen/RestScreenCovers.h"

#include "picture/ScreenPixels.h"
#include "restscreen/QtScreenEvents.h"
#include "restscreen/RestScreenCover.h"

#include <QTimer>

#include <algorithm>

namespace lullet {

RestScreenCovers::RestScreenCovers(Services services)
    : RestScreenCovers(std::move(services), std::make_unique<QtScreenEvents>()) {}

RestScreenCovers::RestScreenCovers(Services services, std::unique_ptr<ScreenEvents> screens)
    : services_(std::move(services)), screens_(std::move(screens)) {
  restScreenAt_ = screens_->primary();
  ScreenEvents* events = screens_.get();
  connect(events, &ScreenEvents::screenAdded, this, &RestScreenCovers::scheduleRefresh);
  connect(events, &ScreenEvents::screenRemoved, this, &RestScreenCovers::scheduleRefresh);
  connect(events, &ScreenEvents::primaryChanged, this, &RestScreenCovers::scheduleRefresh);
  connect(events, &ScreenEvents::geometryChanged, this, &RestScreenCovers::scheduleRefresh);
}

RestScreenCovers::~RestScreenCovers() {
  for (RestScreenCover* cover : covers_) {
    cover->hide();
    // A cover's own close request may be what ends the rest screen, and with it this object.
    cover->deleteLater();
  }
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

QScreen* RestScreenCovers::screenOf(std::uintptr_t id) { return QtScreenEvents::screenOf(id); }

void RestScreenCovers::refresh() {
  QList<ScreenPlace> standing;
  for (const RestScreenCover* cover : covers_) {
    standing.append(ScreenPlace{cover->screenId(), cover->placedAt()});
  }
  const ScreenPlace primary = screens_->primary();
  const CoverChanges changes = PlanCovers(primary.id, screens_->screens(), restScreenAt_, standing);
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

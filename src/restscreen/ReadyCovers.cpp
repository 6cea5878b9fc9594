/*
 * Builds hidden covers ahead of a rest and owns them until they are taken or dropped. One timer
 * serves the whole set: prepare() starts it, and its timeout deletes whatever is left.
 */
#include "restscreen/ReadyCovers.h"

#include "restscreen/CoverPlan.h"
#include "restscreen/QtScreenEvents.h"
#include "restscreen/RestScreenCover.h"
#include "restscreen/RestScreenCovers.h"
#include "restscreen/ScreenEvents.h"

#include <algorithm>

namespace lullet {

ReadyCovers::ReadyCovers(int keepMs) : ReadyCovers(std::make_unique<QtScreenEvents>(), keepMs) {}

ReadyCovers::ReadyCovers(std::unique_ptr<ScreenEvents> screens, int keepMs)
    : screens_(std::move(screens)) {
  expiry_.setSingleShot(true);
  expiry_.setInterval(keepMs);
  connect(&expiry_, &QTimer::timeout, this, &ReadyCovers::drop);
}

ReadyCovers::~ReadyCovers() { drop(); }

void ReadyCovers::prepare() {
  drop();
  // The primary screen, and a mirror lying inside an area already covered, get no cover, so take()
  // returns null for them.
  const QList<ScreenPlace> places = ScreensToCover(screens_->primary().id, screens_->screens());
  for (const ScreenPlace& place : places) {
    auto* cover = new RestScreenCover(place.id);
    cover->readyOn(RestScreenCovers::screenOf(place.id));
    covers_.push_back(cover);
  }
  if (!covers_.empty()) expiry_.start();
}

RestScreenCover* ReadyCovers::take(std::uintptr_t screenId) {
  const auto it = std::find_if(covers_.begin(), covers_.end(), [screenId](RestScreenCover* cover) {
    return cover->screenId() == screenId;
  });
  if (it == covers_.end()) return nullptr;
  RestScreenCover* cover = *it;
  // Out of the list before it is handed over, or drop() would delete a cover the caller now owns.
  covers_.erase(it);
  // The timer runs on while other covers still wait.
  if (covers_.empty()) expiry_.stop();
  return cover;
}

void ReadyCovers::drop() {
  expiry_.stop();
  for (RestScreenCover* cover : covers_) delete cover;
  covers_.clear();
}

}  // namespace lullet

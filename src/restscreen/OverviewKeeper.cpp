#include "restscreen/OverviewKeeper.h"

namespace lullet {

OverviewKeeper::OverviewKeeper(DesktopOverview& overview, std::function<bool()> holding)
    : overview_(overview), holding_(std::move(holding)), hold_(overview) {
  clock_.start();
  lookTimer_.setSingleShot(true);
  connect(&lookTimer_, &QTimer::timeout, this, &OverviewKeeper::look);
}

OverviewKeeper::~OverviewKeeper() {
  if (watching_) overview_.unwatch();
}

void OverviewKeeper::refresh() {
  const bool hold = holds();
  if (hold == watching_) return;
  watching_ = hold;
  if (hold) {
    overview_.watch([this](bool open) { reported(open); });
  } else {
    lookTimer_.stop();
    overview_.unwatch();
  }
}

void OverviewKeeper::reported(bool open) {
  if (!watching_) return;
  if (const auto delay = hold_.reported(open, clock_.elapsed())) lookIn(*delay);
}

void OverviewKeeper::look() {
  // The rest may have become one that can be left since the last report.
  if (!holds()) {
    refresh();
    return;
  }
  if (const auto next = hold_.look(clock_.elapsed())) lookIn(*next);
}

void OverviewKeeper::lookIn(qint64 delayMs) {
  // One look pending at a time, the earliest asked for.
  if (lookTimer_.isActive() && lookTimer_.remainingTime() <= delayMs) return;
  lookTimer_.start(static_cast<int>(delayMs));
}

}  // namespace lullet

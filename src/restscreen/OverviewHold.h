#pragma once

#include "desktop/DesktopOverview.h"
#include "restscreen/RestHoldDecision.h"

#include <cstdint>
#include <optional>

namespace lullet {

// Keeps a desktop's overview closed during a protected rest, without the window system: asks the
// shell to close it when it opens, and looks again paced like the rest windows' hold, so that a
// shell that keeps opening it is not flooded with requests. Only the user opens it again (the
// shell does not fight back as a window manager may), so the closes come at most a second apart
// however often it is reopened: the overview stays open a second at the most.
class OverviewHold {
 public:
  static constexpr std::int64_t kLongestGapMs = 1000;

  explicit OverviewHold(DesktopOverview& overview) : overview_(overview), pacer_(kLongestGapMs) {}

  // The overview was reported open or closed at `nowMs`. Returns how long to wait before looking
  // at it, or nothing when there is nothing to do.
  std::optional<std::int64_t> reported(bool open, std::int64_t nowMs);

  // A look at `nowMs`: closes the overview if it is open by the last report. Returns how long to
  // wait before looking again, or nothing when it is closed.
  std::optional<std::int64_t> look(std::int64_t nowMs);

 private:
  DesktopOverview& overview_;
  RestHoldPacer pacer_;
  bool open_ = false;
};

}  // namespace lullet

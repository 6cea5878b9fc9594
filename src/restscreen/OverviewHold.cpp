#include "restscreen/OverviewHold.h"

namespace lullet {

std::optional<std::int64_t> OverviewHold::reported(bool open, std::int64_t nowMs) {
  open_ = open;
  if (!open) return std::nullopt;
  return pacer_.delayForNotice(nowMs);
}

std::optional<std::int64_t> OverviewHold::look(std::int64_t nowMs) {
  if (!open_) {
    pacer_.settled();
    return std::nullopt;
  }
  overview_.close();
  // The shell's answer comes as a report; looked at again in case it never comes.
  return pacer_.restored(nowMs);
}

}  // namespace lullet

/*
 * Keeps one start time for all watchers and merges it with the idle time, where the longer wins.
 */
#include "away/LockedTime.h"

#include <algorithm>

namespace lullet {

void LockedTime::set(int watcher, bool locked, qint64 nowMs) {
  if (watcher < 0 || watcher >= kMaxWatchers) return;
  // Locked by one watcher at 100 and another at 500, the time runs from 100, even if the first
  // then unlocks.
  if (locked && !lockedBy_.any()) sinceMs_ = nowMs;
  lockedBy_.set(static_cast<std::size_t>(watcher), locked);
}

std::optional<qint64> LockedTime::lockedForMs(qint64 nowMs) const {
  if (!locked()) return std::nullopt;
  return std::max<qint64>(0, nowMs - sinceMs_);
}

std::optional<qint64> withLockedTime(std::optional<qint64> idleMs, std::optional<qint64> lockedMs) {
  if (!lockedMs) return idleMs;
  if (!idleMs) return lockedMs;
  return std::max(*idleMs, *lockedMs);
}

}  // namespace lullet

#pragma once

#include <QtGlobal>

#include <bitset>
#include <optional>

namespace lullet {

// How long the screen has been locked, as several watchers of it tell: locked while any of them
// says so, since the first of them did. Times are milliseconds of a monotonic clock.
class LockedTime {
 public:
  static constexpr int kMaxWatchers = 8;

  void set(int watcher, bool locked, qint64 nowMs);
  bool locked() const { return lockedBy_.any(); }
  // Since the lock began, or nothing while unlocked.
  std::optional<qint64> lockedForMs(qint64 nowMs) const;

 private:
  std::bitset<kMaxWatchers> lockedBy_;
  qint64 sinceMs_ = 0;
};

// The time away the rule sees: a locked screen is time away from the moment it locked, whatever
// input the idle counter still sees (a pointer nudged under the lock screen).
std::optional<qint64> withLockedTime(std::optional<qint64> idleMs, std::optional<qint64> lockedMs);

}  // namespace lullet

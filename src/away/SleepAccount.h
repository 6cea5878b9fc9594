#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace lullet {

// The time the machine spent asleep, from a clock that goes on counting through a suspend
// (CLOCK_BOOTTIME), read when the machine says it is about to sleep and again when it is back.
// Between the two the program's clock is held: its ticks count nothing, so that a sleep is
// counted once, by this account, however many ticks still came.
class SleepAccount {
 public:
  // Milliseconds of the clock that counts through a suspend.
  using Clock = std::function<qint64()>;

  explicit SleepAccount(Clock clock) : clock_(std::move(clock)) {}

  // logind's PrepareForSleep: true as the machine goes to sleep, false once it is back.
  void preparingForSleep(bool sleeping);
  // The service that said the machine sleeps went away: nobody will say it is back.
  void serviceGone() { preparingForSleep(false); }
  bool holding() const { return sinceMs_.has_value(); }
  // Asleep since the last call, in real milliseconds.
  qint64 takeSleptMs();

 private:
  Clock clock_;
  std::optional<qint64> sinceMs_;
  qint64 sleptMs_ = 0;
};

}  // namespace lullet

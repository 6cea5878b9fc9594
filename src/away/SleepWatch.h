#pragma once

#include <QtGlobal>

namespace lullet {

// What the program's clock needs to know of the machine's sleep: whether to hold its ticks, and
// how long the machine slept.
class SleepWatch {
 public:
  SleepWatch() = default;
  SleepWatch(const SleepWatch&) = delete;
  SleepWatch& operator=(const SleepWatch&) = delete;
  virtual ~SleepWatch() = default;

  // Between going to sleep and being back: the ticks that still come count nothing.
  virtual bool holding() const = 0;
  // Real milliseconds asleep since the last call.
  virtual qint64 takeSleptMs() = 0;
};

}  // namespace lullet

#pragma once

#include "base/Numbers.h"

namespace lullet {

// The rest times the program runs on, in whole minutes: both the work interval and the rest.
inline constexpr int kFewestRestMinutes = 1;
inline constexpr int kMostRestMinutes = 59;

inline bool IsRestTime(int minutes) {
  return minutes >= kFewestRestMinutes && minutes <= kMostRestMinutes;
}

}  // namespace lullet

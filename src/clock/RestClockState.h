#pragma once

#include "base/Numbers.h"

namespace lullet {

// The rest clock's counts: how far the work interval or the rest has run, and whether a rest
// runs; kept among the program's shared values.
struct RestClockState {
  Int16 WorkSeconds = 0;
  Int16 WorkMinutes = 0;
  Int16 RestSeconds = 0;
  Int16 RestMinutes = 0;

  Int16 Resting = kFalse;
  Int16 ShowCountdown = kFalse;
};

}  // namespace lullet

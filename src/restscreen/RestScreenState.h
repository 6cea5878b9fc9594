#pragma once

#include "clock/RestClockState.h"
#include "settings/SettingsState.h"

namespace lullet {

// The shared values the rest screen reads and ends: whether protected mode is on, and the rest
// clock's "a rest runs". Made from the program's AppState, which holds both.
struct RestScreenState {
  template <typename Shared>
  // Implicit, so that AppState converts where it is passed.
  // NOLINTNEXTLINE(google-explicit-constructor)
  RestScreenState(Shared& shared) : settings(shared), clock(shared) {}

  const SettingsState& settings;
  RestClockState& clock;
};

}  // namespace lullet

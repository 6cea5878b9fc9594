#pragma once

#include "clock/RestClockState.h"
#include "settings/SettingsState.h"

#include <QString>

namespace lullet {

// What the rest's media keep among the program's shared values.
struct RestMediaState {
  QString ShortSoundPath;  // output of the last ShortenPath
};

// The shared values the rest clock and the rest's media work on: the rest times and protected
// mode as the settings hold them, the clock's counts, the sound's path. Made from the program's
// AppState, which holds all three.
struct RestState {
  template <typename Shared>
  // Implicit, so that AppState converts where it is passed.
  // NOLINTNEXTLINE(google-explicit-constructor)
  RestState(Shared& shared) : settings(shared), clock(shared), media(shared) {}

  SettingsState& settings;
  RestClockState& clock;
  RestMediaState& media;
};

}  // namespace lullet

#pragma once

#include "base/Numbers.h"
#include "settings/SettingsState.h"

namespace lullet {

// What the settings window keeps of its own among the program's shared values.
struct SettingsWindowState {
  Int16 Unlocked = kFalse;  // a correct password was entered in this run
  Int16 Loading = kFalse;   // start-up or the wizard is filling the rest-time controls
};

// The shared values the settings window works on: the settings and its own. Made from the
// program's AppState, which holds both.
struct MainWindowState {
  template <typename Shared>
  // Implicit, so that AppState converts where it is passed.
  // NOLINTNEXTLINE(google-explicit-constructor)
  MainWindowState(Shared& shared) : settings(shared), window(shared) {}

  SettingsState& settings;
  SettingsWindowState& window;
};

}  // namespace lullet

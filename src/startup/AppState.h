#pragma once

#include "clock/RestClockState.h"
#include "mainwindow/SettingsWindowState.h"
#include "rest/RestState.h"
#include "settings/SettingsState.h"

namespace lullet {

// The values shared across the program, made of what each layer owns: the settings, the
// rest clock's counts, the rest's media, the settings window's own. One instance lives in the
// composition root and is handed to whoever needs it, each layer seeing its own; everything
// starts zero or empty.
struct AppState : SettingsState, RestClockState, RestMediaState, SettingsWindowState {};

}  // namespace lullet

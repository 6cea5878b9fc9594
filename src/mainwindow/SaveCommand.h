#pragma once

#include "startup/AppState.h"

namespace lullet {

class Dialogs;
class SettingsFile;

// Saves the settings; when that fails the user is told why in a message box and the program goes
// on, with the old settings file left as it was. Returns whether the save worked.
bool SaveSettingsTellingUser(SettingsFile& settings, AppState& state, Dialogs& dialogs);

}  // namespace lullet

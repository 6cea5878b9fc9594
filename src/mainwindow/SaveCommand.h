#pragma once

#include "settings/SettingsState.h"

namespace lullet {

class Dialogs;
class SettingsFile;

// Saves the settings; when that fails the user is told why in a message box and the program goes
// on, with the old settings file left as it was. Returns whether the save worked.
bool SaveSettingsTellingUser(SettingsFile& settings, SettingsState& state, Dialogs& dialogs);

}  // namespace lullet

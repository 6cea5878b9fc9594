/*
 * Turns a RuntimeError from the save into a critical message box and a false result, so callers
 * need no try block for it.
 */
#include "mainwindow/SaveCommand.h"

#include "base/Dialogs.h"
#include "base/RuntimeError.h"
#include "settings/SettingsFile.h"

namespace lullet {

bool SaveSettingsTellingUser(SettingsFile& settings, SettingsState& state, Dialogs& dialogs) {
  try {
    settings.SaveSettings(state);
    return true;
  } catch (const RuntimeError& e) {
    dialogs.MsgBox(QStringLiteral("Lullet could not save its settings.\n\n%1").arg(e.description()),
                   box::Critical, kAppTitle);
    return false;
  }
}

}  // namespace lullet

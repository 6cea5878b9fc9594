#pragma once

#include "mainwindow/SettingsWindowState.h"

namespace lullet {

class Dialogs;
class ScrollBar;
class TextField;

// A change of a rest time is refused while protected mode is on and the password has not been
// entered in this run.
bool EditAllowed(const MainWindowState& state);

// "Enter Password": asks for the password and unlocks editing when it matches. A wrong answer
// never locks again what an earlier right one unlocked.
void EnterPassword(const MainWindowState& state, Dialogs& dialogs);

// A rest-time scroll bar moved: copies its value into its text field when editing is allowed,
// otherwise says why not, once for each press of an arrow. The scroll bar keeps its new value
// either way. Silent while start-up or the wizard fill the controls.
void RestTimeScrolled(const MainWindowState& state, Dialogs& dialogs, ScrollBar& scrollBar,
                      TextField& field);

}  // namespace lullet

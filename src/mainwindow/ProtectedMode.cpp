/*
 * Gates changes to the rest times behind a password: entering the right one sets a flag in the
 * shared window state, and each scroll of a time consults that flag before its value reaches the
 * text field.
 */
#include "mainwindow/ProtectedMode.h"

#include "base/Dialogs.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "settings/Password.h"

namespace lullet {

// Refuses only when protected mode is on and Unlocked is kFalse; with the mode off, Unlocked
// doesn't matter.
bool EditAllowed(const MainWindowState& state) {
  return !(state.settings.protectedModeOn() && state.window.Unlocked == kFalse);
}

void EnterPassword(const MainWindowState& state, Dialogs& dialogs) {
  if (!state.settings.protectedModeOn()) {
    dialogs.MsgBox(QStringLiteral("Protected mode is not currently in use ,there is no need to "
                                  "enter a password."),
                   box::OkOnly);
    return;
  }
  QString typed = dialogs.InputBox(
      QStringLiteral("A password is currently required to edit this feild ,please enter it below"),
      QStringLiteral("Enter you Password"), QString(), true);
  const bool matches = PasswordMatches(state.settings, typed);
  // Drop our copy of what was typed as soon as it has been checked.
  typed.fill(u'\0');
  typed.clear();
  if (!matches) {
    dialogs.MsgBox(QStringLiteral("This is an incorrect password ,please try again"), box::OkOnly);
    return;
  }
  // Writable through a const state because window is a reference; EditAllowed passes from here on.
  state.window.Unlocked = kTrue;
}

void RestTimeScrolled(const MainWindowState& state, Dialogs& dialogs, ScrollBar& scrollBar,
                      TextField& field) {
  // Values set during loading are neither copied nor answered with a refusal box.
  if (state.window.Loading == kTrue) return;
  if (!EditAllowed(state)) {
    scrollBar.stopRepeating();
    dialogs.MsgBox(
        QStringLiteral("You do not have the authority to edit this ,please click on 'enter "
                       "password'"),
        box::OkOnly);
    return;
  }
  // The field's Change handler stores the number: 20 on VScroll1 becomes "20", then
  // RestAfterMinutes = 20.
  field.setText(QString::number(scrollBar.Value()));
}

}  // namespace lullet

/*
 * Builds the tray menu's entries and carries out the chosen one, both through the functions in a_.
 * items reads the check marks afresh for each showing, and choose reads the state again before
 * turning it over, so a choice changed elsewhere in between is not undone by an old mark.
 * contextMenu binds the two together for the tray.
 */
#include "tray/TrayMenu.h"

namespace lullet {

namespace {

// A state function left unset reads as off, so an item without one still shows, unchecked.
bool ask(const std::function<bool()>& state) { return state && state(); }

template <typename... Args>
void run(const std::function<void(Args...)>& action, Args... args) {
  // An action left unset makes its entry do nothing instead of throwing std::bad_function_call.
  if (action) action(args...);
}

}  // namespace

QList<ContextMenuItem> TrayMenu::items(const QString& tip) const {
  QList<ContextMenuItem> choices{
      {ShowWindow, QStringLiteral("Show Lullet")},
      {RestNow, QStringLiteral("Rest now")},
      {},
      {WarnBeforeRest, QStringLiteral("Warn a minute before each rest"), true,
       ask(a_.warnBeforeRest)},
      // Greyed where the desktop can't tell time away, unless it is on: it can always be turned
      // off.
      {CountTimeAway, QStringLiteral("Count time away as a rest"), true, ask(a_.countTimeAway),
       ask(a_.timeAwayAvailable) || ask(a_.countTimeAway)},
      {StartAtLogin, QStringLiteral("Start Lullet at login"), true, ask(a_.startAtLogin)},
      {},
      {Exit, QStringLiteral("Exit")},
  };
  if (tip.isEmpty()) return choices;
  // Greyed: it tells, and offers nothing to choose.
  const ContextMenuItem heading{Countdown, tip, false, false, /*enabled=*/false};
  return QList<ContextMenuItem>{heading, {}} + choices;
}

void TrayMenu::choose(int id) {
  switch (id) {
    case ShowWindow:
      run(a_.showWindow);
      break;
    case RestNow:
      run(a_.restNow);
      break;
    case WarnBeforeRest:
      run(a_.setWarnBeforeRest, !ask(a_.warnBeforeRest));
      break;
    case CountTimeAway:
      // Off is tried first, so it works even where time away can't be told; turning on needs
      // timeAwayAvailable.
      if (ask(a_.countTimeAway))
        run(a_.setCountTimeAway, false);
      else if (ask(a_.timeAwayAvailable))
        run(a_.setCountTimeAway, true);
      break;
    case StartAtLogin:
      run(a_.setStartAtLogin, !ask(a_.startAtLogin));
      break;
    case Exit:
      run(a_.exit);
      break;
    case Countdown:  // shown, never chosen
    default:
      break;
  }
}

ContextMenu TrayMenu::contextMenu() {
  return ContextMenu{[this](const QString& tip) { return items(tip); },
                     [this](int id) { choose(id); }};
}

}  // namespace lullet

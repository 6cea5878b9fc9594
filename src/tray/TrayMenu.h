#pragma once

#include "trayshell/ShellNotifyIcon.h"

#include <QList>

#include <functional>

namespace lullet {

// The tray icon's menu: what it offers and what each choice does, through the functions it is
// given. It holds no state of its own: the check marks are read from `warnBeforeRest`,
// `countTimeAway` and `startAtLogin` each time the menu is shown, and whether time away can be
// counted at all from `timeAwayAvailable`. It opens with the icon's tip, greyed, for the
// trays that show no tooltips: the countdown, or that a rest is on.
class TrayMenu {
 public:
  enum Item : int {
    ShowWindow = 1,
    RestNow,
    WarnBeforeRest,
    StartAtLogin,
    Exit,
    Countdown,
    CountTimeAway,
  };

  struct Actions {
    // As a double click on the icon does.
    std::function<void()> showWindow;
    // As the end of the work interval does.
    std::function<void()> restNow;
    std::function<bool()> warnBeforeRest;
    std::function<void(bool)> setWarnBeforeRest;
    std::function<bool()> countTimeAway;
    std::function<void(bool)> setCountTimeAway;
    // False where the desktop does not tell how long the user has been away: the item is greyed.
    std::function<bool()> timeAwayAvailable;
    std::function<bool()> startAtLogin;
    std::function<void(bool)> setStartAtLogin;
    // As closing the settings window does.
    std::function<void()> exit;
  };

  explicit TrayMenu(Actions actions) : a_(std::move(actions)) {}

  // The entries in order, under `tip` and a separator; separators have no text. Without a tip
  // the menu starts with its first choice.
  QList<ContextMenuItem> items(const QString& tip) const;
  // Runs the entry's action; a check item turns its choice over. The tip's entry and an unknown
  // id do nothing.
  void choose(int id);

  // The menu for the tray icon, bound to this object, which must outlive the icon's use of it.
  ContextMenu contextMenu();

 private:
  Actions a_;
};

}  // namespace lullet

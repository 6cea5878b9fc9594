#pragma once

#include "rest/RestState.h"

#include <QString>

#include <functional>

namespace lullet {

// The program's clock: every tick of Timer1 advances the work or the rest clock, starts a rest
// when the work interval is over, ends it when the rest length is over, and writes the countdown
// into the settings window's caption and the tray icon's tooltip.
class RestTimer {
 public:
  struct Services {
    RestState state;
    std::function<void()> showRestScreen;
    std::function<void()> unloadRestScreen;
    std::function<void(const QString&)> setCaption;
    std::function<void(const QString&)> setTrayTip;
    // Told once in a run when a rest screen could not be shown; the rest still runs its time.
    std::function<void(const QString&)> tellUser;
  };

  explicit RestTimer(Services services) : s_(std::move(services)) {}

  void Timer1_Timer();

  // Starts a rest at once, exactly as the end of the work interval does, and shows it in the
  // caption and tooltip; the work clock starts again after it. Nothing while a rest runs.
  void restNow();

  // The work clock back to zero, as a rest that ended on time leaves it, shown in the caption
  // and tooltip; for time away that counted as a rest. Nothing while a rest runs.
  void restartWork();

  // Moves a running rest's clock on by `seconds` that went by without ticks (the machine
  // asleep), no further than the rest's end, which the next tick then finds. Nothing between
  // rests.
  void advanceRest(qint64 seconds);

  // Called once a work interval when the rest is `secondsAhead` seconds away or less, for
  // whatever is best done before it starts.
  void setRestComing(std::function<void()> hook, int secondsAhead) {
    restComing_ = std::move(hook);
    secondsAhead_ = secondsAhead;
  }

  // The seconds the countdown shows until the next rest.
  static int secondsUntilRest(const SettingsState& settings, const RestClockState& clock);

  // The countdown text, e.g. "Take a break in 29:59 Minutes".
  static QString countdown(const SettingsState& settings, const RestClockState& clock);

 private:
  void startRest();
  void startRestScreen();
  // The countdown, or that a rest runs, in the caption and the tray icon's tooltip.
  void showState();

  Services s_;
  bool toldAboutFailedRest_ = false;
  std::function<void()> restComing_;
  int secondsAhead_ = 0;
  bool toldRestComing_ = false;
};

}  // namespace lullet

/*
 * Counts work and rest time in the shared clock state and switches between the two. Timer1_Timer
 * is the step for one second: it carries full minutes, counts, starts or ends a rest, then shows
 * the result. restNow and the tick both start a rest through startRest, while restartWork and
 * advanceRest change the counts from outside the tick. Callbacks do the visible work, and those
 * tested here may be left unset.
 */
#include "rest/RestTimer.h"

#include "base/ErrorReporter.h"

#include <algorithm>

namespace lullet {

QString RestTimer::countdown(const SettingsState& settings, const RestClockState& clock) {
  // The minute under way is taken off and shown as seconds: with 30 minutes set and nothing worked
  // this gives 29:60, one tick later 29:59.
  const Int16 minutes = subtractInt16(settings.RestAfterMinutes, addInt16(clock.WorkMinutes, 1));
  const Int16 seconds = subtractInt16(60, clock.WorkSeconds);
  return QStringLiteral("Take a break in %1:%2 Minutes").arg(minutes).arg(seconds);
}

int RestTimer::secondsUntilRest(const SettingsState& settings, const RestClockState& clock) {
  // With 30 minutes set, 0:0 worked gives 29 * 60 + 60 = 1800, and 29:60 gives 0.
  return (settings.RestAfterMinutes - clock.WorkMinutes - 1) * 60 + (60 - clock.WorkSeconds);
}

void RestTimer::Timer1_Timer() {
  RestClockState& st = s_.state.clock;
  const SettingsState& settings = s_.state.settings;
  // A full minute is carried on the tick after it, so the seconds do reach 60. With
  // RestAfterMinutes at 1, the rest starts on the 61st tick.
  if (st.WorkSeconds == 60) {
    st.WorkMinutes = addInt16(st.WorkMinutes, 1);
    st.WorkSeconds = 0;
  }
  if (st.RestSeconds == 60) {
    st.RestMinutes = addInt16(st.RestMinutes, 1);
    st.RestSeconds = 0;
  }
  if (st.Resting == kTrue) st.RestSeconds = addInt16(st.RestSeconds, 1);
  if (st.Resting == kFalse) st.WorkSeconds = addInt16(st.WorkSeconds, 1);

  if (st.WorkMinutes >= settings.RestAfterMinutes) {
    startRest();
  } else if (st.Resting == kFalse && restComing_ && !toldRestComing_ &&
             secondsUntilRest(settings, st) <= secondsAhead_) {
    // Set before the call, so the notice is given once per work interval even if the callback
    // throws.
    toldRestComing_ = true;
    restComing_();
  }
  if (st.RestMinutes >= settings.RestForMinutes) {
    st.RestMinutes = 0;
    st.RestSeconds = 0;
    st.Resting = kFalse;  // before the unload, so the close guard lets it through
    if (s_.unloadRestScreen) s_.unloadRestScreen();
  }
  showState();
}

void RestTimer::restNow() {
  // A rest under way goes on; its counts are not reset.
  if (s_.state.clock.Resting == kTrue) return;
  startRest();
  showState();
}

void RestTimer::restartWork() {
  RestClockState& st = s_.state.clock;
  if (st.Resting == kTrue) return;
  st.WorkMinutes = 0;
  st.WorkSeconds = 0;
  toldRestComing_ = false;  // a new work interval, with its own preparations
  showState();
}

void RestTimer::advanceRest(qint64 seconds) {
  RestClockState& st = s_.state.clock;
  if (st.Resting == kFalse || seconds <= 0) return;
  const qint64 restFor = qint64{s_.state.settings.RestForMinutes} * 60;
  const qint64 done = qint64{st.RestMinutes} * 60 + st.RestSeconds;
  if (done >= restFor) return;
  // The advance stops at the rest's length, and the next tick ends the rest. At 2:30 of 5 minutes,
  // 400 seconds more become 150, which gives 5:0.
  const qint64 reached = done + std::min(seconds, restFor - done);
  // Whole minutes and the seconds of the one begun, as the ticks count them: the seconds stay
  // within 0 to 59, and the minutes reach the rest's length at most.
  st.RestMinutes = static_cast<Int16>(reached / 60);
  st.RestSeconds = static_cast<Int16>(reached % 60);
}

void RestTimer::startRest() {
  RestClockState& st = s_.state.clock;
  // The counts are complete before the screen is asked for, so a failure there leaves a valid rest
  // running.
  st.Resting = kTrue;
  st.WorkMinutes = 0;
  st.WorkSeconds = 0;
  st.RestMinutes = 0;
  st.RestSeconds = 0;
  toldRestComing_ = false;
  startRestScreen();
}

void RestTimer::showState() {
  const RestClockState& st = s_.state.clock;
  if (st.ShowCountdown == kTrue && s_.setCaption) s_.setCaption(countdown(s_.state.settings, st));
  // Comes after the countdown so that the resting text wins when both apply; the tray tip keeps
  // the same order.
  if (st.Resting == kTrue && s_.setCaption) s_.setCaption(QStringLiteral("Resting Now...."));
  if (st.ShowCountdown == kTrue && s_.setTrayTip) {
    s_.setTrayTip(QStringLiteral("Lullet : ") + countdown(s_.state.settings, st));
  }
  if (st.Resting == kTrue && s_.setTrayTip) s_.setTrayTip(QStringLiteral("Resting Now...."));
}

void RestTimer::startRestScreen() {
  try {
    if (s_.showRestScreen) s_.showRestScreen();
  } catch (...) {
    // The rest still runs its time and ends on time; the user hears about it once.
    if (!toldAboutFailedRest_ && s_.tellUser) {
      toldAboutFailedRest_ = true;
      s_.tellUser(QStringLiteral("Lullet could not show the rest screen, so this rest runs without "
                                 "it.\n\n%1")
                      .arg(ErrorReporter::messageFor(std::current_exception())));
    }
  }
}

}  // namespace lullet

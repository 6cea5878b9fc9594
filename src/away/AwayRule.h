#pragma once

#include <QtGlobal>

#include <optional>

namespace lullet {

// Whether time away from the computer counts as a rest, decided once a tick. During the work
// phase, an absence of at least the rest's length holds the work clock at zero, as a rest that
// ended on time would leave it, until the user is back; a shorter one changes nothing. During a
// rest, being idle is what a rest asks for and changes nothing; only time the machine spent
// asleep, which the clock did not count, moves the rest clock on, by exactly that time, so that
// nothing but time truly away ever shortens a rest, protected or not. The rule never closes a
// rest itself: the rest clock ends it as at any other tick.
class AwayRule {
 public:
  enum class Action {
    None,
    RestartWork,  // the work clock back to zero
    AdvanceRest,  // the rest clock forward by `restSeconds`
  };
  struct Step {
    Action action = Action::None;
    qint64 restSeconds = 0;
  };

  // What one tick knows. Times are in milliseconds of the program's clock.
  struct Tick {
    bool enabled = false;  // the user counts time away as a rest
    bool resting = false;
    int restForSeconds = 60;
    std::optional<qint64> idleMs;  // since the last input; nothing when unknown
    qint64 sleptMs = 0;            // asleep since the last tick
  };

  Step next(const Tick& tick);

 private:
  void forget();

  std::optional<qint64> lastIdleMs_;
  // Time asleep since the last input seen: the idle counters of the desktops stand still while
  // the machine sleeps, so it adds to them.
  qint64 sleptSinceInputMs_ = 0;
};

}  // namespace lullet

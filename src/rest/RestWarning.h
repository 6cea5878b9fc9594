#pragma once

namespace lullet {

// When to warn of the next rest, decided once a tick: as soon as the rest is a minute away or
// less, once a work interval; the warning is taken back when the rest starts, and also when it no
// longer holds (turned off, or the rest moved further away by new settings). A work time no
// longer than the warning's lead gets none: all of it is the last minute, and the warning would
// come the moment each rest ends.
class RestWarning {
 public:
  static constexpr int kSecondsAhead = 60;

  enum class Step { None, Warn, Withdraw };

  // `enabled`: the user wants the warning; `secondsUntilRest` as the countdown shows it;
  // `workSeconds` the whole work time ("Rest after").
  Step next(bool enabled, bool resting, int secondsUntilRest, int workSeconds);

  bool shown() const { return shown_; }

 private:
  Step withdraw();

  bool warned_ = false;  // this work interval has had its warning
  bool shown_ = false;
};

}  // namespace lullet

#pragma once

#include "instance/InstanceLock.h"

#include <QtGlobal>

#include <functional>

namespace lullet {

// How a start goes on, given the other programs started from the same folder.
enum class StartChoice {
  Run,         // no other one runs (or no lock can be had at all): start as usual
  HandedOver,  // the running one has shown its settings window: end at once, successfully
  NoAnswer,    // one holds the lock but did not answer in time: end without a second clock
};

// One Lullet per program folder. A start takes the lock or, when another holds it, asks that one
// to show its settings window. The holder may be starting up, ending or hung: while the lock
// stays taken and nobody answers, the start keeps trying for `patienceMs`, and when the holder
// ends in the meantime the lock is free and this start runs.
class InstanceStart {
 public:
  struct Steps {
    std::function<LockResult()> tryLock;
    // Asks the holder to show its window; true once it answered, within the given milliseconds.
    std::function<bool(int timeoutMs)> askToShow;
    std::function<qint64()> nowMs;
    std::function<void(int ms)> sleepMs;
  };

  static constexpr int kPatienceMs = 3000;
  static constexpr int kRetryPauseMs = 100;

  explicit InstanceStart(Steps steps, int patienceMs = kPatienceMs);

  StartChoice choose();

 private:
  Steps steps_;
  int patienceMs_;
};

}  // namespace lullet

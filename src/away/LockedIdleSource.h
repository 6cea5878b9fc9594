#pragma once

#include "away/IdleSource.h"
#include "away/LockWatch.h"
#include "away/SessionIdleSource.h"

#include <memory>

namespace lullet {

// An input idle source that also counts a locked screen as time away, from the moment it locked.
// The input source alone says whether it can answer: the lock does not stand in for it.
class LockedIdleSource : public IdleSource {
 public:
  LockedIdleSource(std::unique_ptr<IdleSource> input, std::unique_ptr<LockWatch> lock)
      : input_(std::move(input)), lock_(std::move(lock)) {}

  bool available() const override { return input_->available(); }
  // The source of the input's idle time.
  const IdleSource& input() const { return *input_; }
  std::optional<qint64> idleMs() override {
    return withLockedTime(input_->idleMs(), lock_->lockedForMs());
  }

 private:
  std::unique_ptr<IdleSource> input_;
  std::unique_ptr<LockWatch> lock_;
};

// `sources` whose every opened input source comes with a watch of the session's lock.
IdleSources withLockedScreen(IdleSources sources);

}  // namespace lullet

#pragma once

#include <QtGlobal>

#include <optional>

namespace lullet {

// The idle time of a compositor that tells only when one timeout is crossed: "idle" once no input
// came for `timeoutMs`, "resumed" at the first input after it. Between the two the user has been
// away since the crossing plus the timeout; otherwise for less than the timeout, which counts as
// not away. Times are milliseconds of one monotonic clock.
class IdleCrossings {
 public:
  explicit IdleCrossings(qint64 timeoutMs) : timeoutMs_(timeoutMs) {}

  void idled(qint64 nowMs);
  void resumed() { idledAtMs_.reset(); }
  qint64 idleMs(qint64 nowMs) const;

 private:
  qint64 timeoutMs_;
  std::optional<qint64> idledAtMs_;
};

}  // namespace lullet

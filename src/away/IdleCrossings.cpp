#include "away/IdleCrossings.h"

#include <algorithm>

namespace lullet {

void IdleCrossings::idled(qint64 nowMs) {
  // A second "idle" without input between them changes nothing: the absence began at the first.
  if (!idledAtMs_) idledAtMs_ = nowMs;
}

qint64 IdleCrossings::idleMs(qint64 nowMs) const {
  if (!idledAtMs_) return 0;
  return std::max<qint64>(nowMs - *idledAtMs_, 0) + timeoutMs_;
}

}  // namespace lullet

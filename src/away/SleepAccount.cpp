#include "away/SleepAccount.h"

#include <algorithm>

namespace lullet {

void SleepAccount::preparingForSleep(bool sleeping) {
  if (sleeping) {
    // Said twice, the sleep began the first time.
    if (!sinceMs_) sinceMs_ = clock_();
    return;
  }
  if (!sinceMs_) return;
  sleptMs_ += std::max<qint64>(0, clock_() - *sinceMs_);
  sinceMs_.reset();
}

qint64 SleepAccount::takeSleptMs() {
  const qint64 slept = sleptMs_;
  sleptMs_ = 0;
  return slept;
}

}  // namespace lullet

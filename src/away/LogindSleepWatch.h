#pragma once

#include "away/BootClock.h"
#include "away/SleepAccount.h"
#include "away/SleepWatch.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

namespace lullet {

// The machine's sleep as logind tells it on the system bus: PrepareForSleep(true) as it goes to
// sleep, (false) once it is back; logind going away while the machine was said to sleep ends the
// hold, as nobody is left to say it is back.
class LogindSleepWatch : public QObject, public SleepWatch {
  Q_OBJECT

 public:
  explicit LogindSleepWatch(QDBusConnection system, SleepAccount::Clock clock = bootClockMs);

  bool holding() const override { return account_.holding(); }
  qint64 takeSleptMs() override { return account_.takeSleptMs(); }

 private slots:
  void prepareForSleep(bool sleeping);

 private:
  QDBusConnection system_;
  SleepAccount account_;
};

// The watch of the system bus the program runs on.
std::unique_ptr<SleepWatch> openLogindSleepWatch();

}  // namespace lullet

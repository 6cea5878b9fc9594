/*
 * Passes logind's sleep signal, and its leaving the bus, on to one SleepAccount, which keeps all
 * the times.
 */
#include "away/LogindSleepWatch.h"

#include <QDBusServiceWatcher>

namespace lullet {

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");

}  // namespace

LogindSleepWatch::LogindSleepWatch(QDBusConnection system, SleepAccount::Clock clock)
    : system_(std::move(system)), account_(std::move(clock)) {
  // Connected by its text signature, so the slot must keep its single bool argument to match the
  // signal's.
  system_.connect(kLogindService, QStringLiteral("/org/freedesktop/login1"),
                  QStringLiteral("org.freedesktop.login1.Manager"),
                  QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
  auto* logind = new QDBusServiceWatcher(kLogindService, system_,
                                         QDBusServiceWatcher::WatchForUnregistration, this);
  // Ends a sleep still open as if the machine were back now; with none open it changes nothing.
  connect(logind, &QDBusServiceWatcher::serviceUnregistered, this,
          [this] { account_.serviceGone(); });
}

void LogindSleepWatch::prepareForSleep(bool sleeping) { account_.preparingForSleep(sleeping); }

std::unique_ptr<SleepWatch> openLogindSleepWatch() {
  return std::make_unique<LogindSleepWatch>(QDBusConnection::systemBus());
}

}  // namespace lullet

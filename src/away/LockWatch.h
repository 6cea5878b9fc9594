#pragma once

#include "away/LockedTime.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>

class QDBusMessage;

namespace lullet {

// Whether the screen is locked, and since when: logind's LockedHint of the program's own session
// on the system bus, and the screen savers' ActiveChanged (GNOME's and the freedesktop one, at
// both of its paths) on the session bus, each asked once as the watch opens. Everything is asked
// asynchronously, so reading it never waits; a watcher whose service goes away counts as unlocked
// until it is back.
class LockWatch : public QObject {
  Q_OBJECT

 public:
  // `sessionId` names logind's session (XDG_SESSION_ID); empty, the session is the one of this
  // process.
  LockWatch(QDBusConnection system, QDBusConnection session,
            const QString& sessionId = qEnvironmentVariable("XDG_SESSION_ID"));

  bool locked() const { return locked_.locked(); }
  std::optional<qint64> lockedForMs() const { return locked_.lockedForMs(clock_.elapsed()); }

 private slots:
  void sessionPropertiesChanged(const QDBusMessage& message);
  void saverActiveChanged(const QDBusMessage& message);

 private:
  static constexpr int kLogind = 0;
  static constexpr int kSavers = 3;

  void findSession();
  void watchSession(const QString& path);
  void readLockedHint();
  void askSaver(int saver);
  // A reading asked before the last change it could overwrite is dropped.
  void set(int watcher, bool locked);

  QDBusConnection system_;
  QDBusConnection session_;
  QString sessionId_;
  QString sessionPath_;
  QElapsedTimer clock_;
  LockedTime locked_;
  std::array<int, 1 + kSavers> changes_{};  // of each watcher, to tell a stale reply
};

}  // namespace lullet

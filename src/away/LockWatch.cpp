/*
 * Folds what logind and three screen saver addresses say about the lock into one LockedTime,
 * stamped by one clock. The constructor subscribes to the signals and asks for the present states;
 * from then on bus replies and signals drive it. Each state goes through set(), which raises that
 * watcher's count in changes_. A question about a state remembers the count at asking, and its
 * reply is used only while the count is still the same. When a service changes owner, its watchers
 * are first set unlocked, then asked again if there is a new owner.
 */
#include "away/LockWatch.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace lullet {

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");

struct Saver {
  const char* service;
  const char* path;
  const char* interface;
};
// KDE's sends on both of the freedesktop paths; either says it.
constexpr std::array<Saver, 3> kSaverAddresses{{
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver"},
}};

// A call that never starts a service: a screen saver that is not running is not locked.
QDBusMessage callOf(const QString& service, const QString& path, const QString& interface,
                    const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setAutoStartService(false);
  return call;
}

// The watcher is a child of `owner`, so an owner destroyed before the reply takes the pending
// answer with it and `answer` never runs on a dead object. An error reply is dropped, which leaves
// the state as it was.
template <typename Reply, typename Answer>
void whenAnswered(QDBusConnection& bus, const QDBusMessage& call, QObject* owner, Answer answer) {
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), owner);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                   [watcher, answer = std::move(answer)] {
                     watcher->deleteLater();
                     const QDBusPendingReply<Reply> reply = *watcher;
                     if (!reply.isError()) answer(reply.value());
                   });
}

}  // namespace

LockWatch::LockWatch(QDBusConnection system, QDBusConnection session, const QString& sessionId)
    : system_(std::move(system)), session_(std::move(session)), sessionId_(sessionId) {
  // Must run before anything can reach set(), which stamps each change with the time elapsed on
  // this clock.
  clock_.start();

  auto* logind = new QDBusServiceWatcher(kLogindService, system_,
                                         QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(logind, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) {
            set(kLogind, false);
            if (!owner.isEmpty()) findSession();
          });
  findSession();

  for (const Saver& saver : kSaverAddresses) {
    session_.connect(QString::fromLatin1(saver.service), QString::fromLatin1(saver.path),
                     QString::fromLatin1(saver.interface), QStringLiteral("ActiveChanged"), this,
                     SLOT(saverActiveChanged(QDBusMessage)));
  }
  // Two names cover the three addresses, as the last two share one service.
  auto* savers = new QDBusServiceWatcher(QString::fromLatin1(kSaverAddresses[0].service), session_,
                                         QDBusServiceWatcher::WatchForOwnerChange, this);
  savers->addWatchedService(QString::fromLatin1(kSaverAddresses[1].service));
  connect(savers, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString& service, const QString&, const QString& owner) {
            // One service can stand for several watchers: org.freedesktop.ScreenSaver matches
            // indexes 1 and 2, so watchers 2 and 3 are both reset and asked again.
            for (int i = 0; i < kSavers; ++i) {
              if (QString::fromLatin1(kSaverAddresses[i].service) != service) continue;
              set(1 + i, false);
              if (!owner.isEmpty()) askSaver(i);
            }
          });
  for (int i = 0; i < kSavers; ++i) askSaver(i);
}

void LockWatch::findSession() {
  // Signals are never sent on /session/self: the session's own object is the one to watch.
  const QDBusMessage call =
      sessionId_.isEmpty()
          ? callOf(kLogindService, kLogindPath, kManager, QStringLiteral("GetSessionByPID"))
                << uint(getpid())
          : callOf(kLogindService, kLogindPath, kManager, QStringLiteral("GetSession"))
                << sessionId_;
  whenAnswered<QDBusObjectPath>(system_, call, this,
                                [this](const QDBusObjectPath& path) { watchSession(path.path()); });
}

// Subscribes before it reads, so that a change between the two arrives as a signal and outdates
// the reading. When logind comes back with the same path, the subscription is kept and only the
// hint is read again.
void LockWatch::watchSession(const QString& path) {
  if (path != sessionPath_) {
    if (!sessionPath_.isEmpty()) {
      system_.disconnect(kLogindService, sessionPath_, kProperties,
                         QStringLiteral("PropertiesChanged"), this,
                         SLOT(sessionPropertiesChanged(QDBusMessage)));
    }
    sessionPath_ = path;
    system_.connect(kLogindService, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"),
                    this, SLOT(sessionPropertiesChanged(QDBusMessage)));
  }
  readLockedHint();
}

void LockWatch::readLockedHint() {
  // With a count of 4 at asking, a signal that comes before the reply makes it 5, and the older
  // reply is dropped.
  const int asked = changes_[kLogind];
  const QDBusMessage call = callOf(kLogindService, sessionPath_, kProperties, QStringLiteral("Get"))
                            << kSession << kLockedHint;
  whenAnswered<QDBusVariant>(system_, call, this, [this, asked](const QDBusVariant& value) {
    if (changes_[kLogind] == asked) set(kLogind, value.variant().toBool());
  });
}

void LockWatch::sessionPropertiesChanged(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  // The signal carries the interface, the changed values and the names of properties changed
  // without a value; other interfaces of the same object are passed over.
  if (args.size() < 3 || args[0].toString() != kSession) return;
  const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
  if (changed.contains(kLockedHint)) {
    set(kLogind, changed.value(kLockedHint).toBool());
  } else if (args[2].toStringList().contains(kLockedHint)) {
    // Only the name was sent, so the new value has to be asked for.
    readLockedHint();
  }
}

void LockWatch::askSaver(int saver) {
  const Saver& address = kSaverAddresses[static_cast<std::size_t>(saver)];
  // Watcher 0 is logind, so the savers at indexes 0 to 2 are watchers 1 to 3.
  const int watcher = 1 + saver;
  const int asked = changes_[static_cast<std::size_t>(watcher)];
  whenAnswered<bool>(session_,
                     callOf(QString::fromLatin1(address.service), QString::fromLatin1(address.path),
                            QString::fromLatin1(address.interface), QStringLiteral("GetActive")),
                     this, [this, watcher, asked](bool active) {
                       if (changes_[static_cast<std::size_t>(watcher)] == asked)
                         set(watcher, active);
                     });
}

void LockWatch::saverActiveChanged(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  if (args.isEmpty()) return;
  // One slot serves all three subscriptions, and the path tells them apart, as no two addresses
  // share one.
  for (int i = 0; i < kSavers; ++i) {
    if (message.path() == QString::fromLatin1(kSaverAddresses[i].path) &&
        message.interface() == QString::fromLatin1(kSaverAddresses[i].interface)) {
      set(1 + i, args[0].toBool());
    }
  }
}

void LockWatch::set(int watcher, bool locked) {
  // Counted even when the state stays the same, since any report is newer than a question asked
  // before it.
  ++changes_[static_cast<std::size_t>(watcher)];
  locked_.set(watcher, locked, clock_.elapsed());
}

}  // namespace lullet

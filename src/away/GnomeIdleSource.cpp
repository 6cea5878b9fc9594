#include "away/GnomeIdleSource.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace lullet {

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// Mutter answers at once; one that has not answered by then is stuck, and its last answer with
// it. Its old answer stands until then, as the clock asks again only once this one is answered.
constexpr int kAnswerWithinMs = 3000;

}  // namespace

GnomeIdleSource::GnomeIdleSource(const QDBusConnection& bus)
    : bus_(bus), watcher_(kService, bus, QDBusServiceWatcher::WatchForOwnerChange) {
  connect(
      &watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
      [this](const QString&, const QString&, const QString& newOwner) { ownerChanged(newOwner); });
  if (bus_.isConnected()) askPresence();
}

std::optional<qint64> GnomeIdleSource::idleMs() {
  if (!present_) return std::nullopt;
  const std::optional<qint64> answer = latest_;
  askIdletime();
  return answer;
}

void GnomeIdleSource::askPresence() {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << kService;
  auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<bool> reply = *done;
    // A change seen since is newer than this answer.
    if (presenceTold_ || reply.isError()) return;
    present_ = reply.value();
    if (present_) askIdletime();
  });
}

void GnomeIdleSource::askIdletime() {
  if (asking_) return;
  asking_ = true;
  QDBusMessage ask =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetIdletime"));
  ask.setAutoStartService(false);
  auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask, kAnswerWithinMs), this);
  connect(call, &QDBusPendingCallWatcher::finished, this,
          [this, asked = generation_](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            if (asked != generation_) return;
            asking_ = false;
            const QDBusPendingReply<qulonglong> reply = *done;
            if (reply.isError()) {
              latest_.reset();
            } else {
              latest_ = static_cast<qint64>(reply.value());
            }
          });
}

void GnomeIdleSource::ownerChanged(const QString& newOwner) {
  presenceTold_ = true;
  // Gone, or another mutter in its place: what the one before said, or will still say, is past.
  ++generation_;
  asking_ = false;
  latest_.reset();
  present_ = !newOwner.isEmpty();
  if (present_) askIdletime();
}

}  // namespace lullet

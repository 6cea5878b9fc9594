/*
 * Sends Notify and CloseNotification calls over the session bus and keeps track of the one notice
 * that may be up. show() begins with withdraw(), and both raise generation_, so an answer that
 * arrives later can tell whether it is still the current one. Only a current answer sets id_,
 * which withdraw() needs to close the notice.
 */
#include "trayshell/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace lullet {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that does not answer within this is taken as absent.
constexpr int kAnswerMs = 5000;

}  // namespace

DesktopNotice::DesktopNotice(QString appName, QString desktopEntry, QObject* parent)
    : QObject(parent), appName_(std::move(appName)), desktopEntry_(std::move(desktopEntry)) {}

DesktopNotice::~DesktopNotice() { withdraw(); }

void DesktopNotice::show(const QString& summary, const QString& body,
                         std::function<void()> unavailable) {
  withdraw();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    // Runs before show() returns; after a failed call it runs later, from the watcher's signal.
    if (unavailable) unavailable();
    return;
  }
  QDBusMessage notify =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry_}};
  // -1: the service decides how long the notice stays.
  notify << appName_ << quint32(0) << QString() << summary << body << QStringList() << hints
         << qint32(-1);
  // withdraw() has already raised the counter: from 4 it goes to 5 there and to 6 here, and the
  // lambda keeps 6. Another show() makes it 8, so the answer carrying 6 is stale.
  const quint64 generation = ++generation_;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, kAnswerMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, watcher, generation, unavailable = std::move(unavailable)] {
            // Not a plain delete, because the watcher is still emitting its signal here.
            watcher->deleteLater();
            const QDBusPendingReply<quint32> reply = *watcher;
            if (generation != generation_) {
              // Withdrawn or replaced while the service had not answered.
              if (!reply.isError()) close(reply.value());
              return;
            }
            if (reply.isError()) {
              if (unavailable) unavailable();
              return;
            }
            id_ = reply.value();
          });
}

void DesktopNotice::withdraw() {
  // Raised even when no id is known: a Notify still waiting for its answer is withdrawn by this
  // alone.
  ++generation_;
  if (id_ == 0) return;
  close(id_);
  id_ = 0;
}

void DesktopNotice::close(quint32 id) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                        QStringLiteral("CloseNotification"));
  message << id;
  QDBusConnection::sessionBus().send(message);
}

}  // namespace lullet

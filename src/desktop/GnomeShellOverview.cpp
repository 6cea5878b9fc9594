/*
 * Turns a D-Bus property of the shell into calls of one stored callback. Watching subscribes
 * first, then asks for the current value without blocking; later changes come by signal, which
 * either carries the value or leads to another read. An empty callback means nobody is watching,
 * and replies or signals that arrive then are dropped.
 */
#include "desktop/GnomeShellOverview.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace lullet {

namespace {

const QString kService = QStringLiteral("org.gnome.Shell");
const QString kPath = QStringLiteral("/org/gnome/Shell");
const QString kShell = QStringLiteral("org.gnome.Shell");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kOverviewActive = QStringLiteral("OverviewActive");

QDBusMessage propertiesCall(const QString& method) {
  return QDBusMessage::createMethodCall(kService, kPath, kProperties, method);
}

}  // namespace

GnomeShellOverview::~GnomeShellOverview() { unwatch(); }

void GnomeShellOverview::watch(std::function<void(bool open)> changed) {
  changed_ = std::move(changed);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // A repeated call keeps the subscription, swaps the callback and reads the value again.
  if (!connected_) {
    connected_ = bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"),
                             this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  }
  // The overview may be open already as the rest begins.
  read();
}

void GnomeShellOverview::unwatch() {
  // Cleared before the early return: a read may still be under way even where subscribing failed,
  // and its reply must find no callback.
  changed_ = nullptr;
  if (!connected_) return;
  QDBusConnection::sessionBus().disconnect(
      kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  connected_ = false;
}

void GnomeShellOverview::close() {
  QDBusMessage set = propertiesCall(QStringLiteral("Set"));
  // Set takes its value as a D-Bus variant, so the bool is wrapped; a bare one would change the
  // call's signature.
  set << kShell << kOverviewActive << QVariant::fromValue(QDBusVariant(false));
  // Not waited for: the shell's answer comes as PropertiesChanged.
  set.setAutoStartService(false);
  QDBusConnection::sessionBus().call(set, QDBus::NoBlock);
}

void GnomeShellOverview::read() {
  QDBusMessage get = propertiesCall(QStringLiteral("Get"));
  get << kShell << kOverviewActive;
  // Keeps the bus from starting the shell merely to answer.
  get.setAutoStartService(false);
  // As a child of this object the watcher dies with it, so no reply reaches a destroyed overview.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError() || !changed_) return;
    changed_(reply.value().variant().toBool());
  });
}

void GnomeShellOverview::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList& invalidated) {
  if (interface != kShell || !changed_) return;
  const auto it = changed.constFind(kOverviewActive);
  if (it != changed.constEnd()) {
    changed_(it->toBool());
  } else if (invalidated.contains(kOverviewActive)) {
    // An invalidated property is announced without its value, which has to be fetched.
    read();
  }
}

}  // namespace lullet

#pragma once

#include "away/IdleSource.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

namespace lullet {

// GNOME's own idle count, from mutter's IdleMonitor on the session bus: milliseconds since the
// last input of any client, X11 or Wayland, as the compositor that gets all input sees it. Asked
// without waiting, once a reading: a reading gives the latest answer, one reading old at most.
// While the monitor is not on the bus (mutter restarting, or another desktop) it answers nothing,
// and it answers again once the monitor is back.
class GnomeIdleSource final : public QObject, public IdleSource {
  Q_OBJECT

 public:
  explicit GnomeIdleSource(const QDBusConnection& bus = QDBusConnection::sessionBus());

  // Whether the monitor is on the bus: false until the bus has told.
  bool available() const override { return present_; }
  std::optional<qint64> idleMs() override;

 private:
  void askPresence();
  void askIdletime();
  void ownerChanged(const QString& newOwner);

  QDBusConnection bus_;
  QDBusServiceWatcher watcher_;
  bool present_ = false;
  bool presenceTold_ = false;  // by the watcher, which outdates the first question's answer
  bool asking_ = false;
  // Answers to questions asked before the monitor went away are not the present one's.
  quint64 generation_ = 0;
  std::optional<qint64> latest_;
};

}  // namespace lullet

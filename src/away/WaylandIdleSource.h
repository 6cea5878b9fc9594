#pragma once

#include "away/IdleCrossings.h"
#include "away/IdleSource.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <memory>

class QSocketNotifier;

namespace lullet {

// The compositor's idle state of the user's seat, from its Wayland idle protocol: the standard
// ext_idle_notifier_v1 where offered (KWin), else KDE's org_kde_kwin_idle (KWin, wlroots
// compositors such as sway). A connection of its own, not Qt's, whose events are read as they come
// from the event loop; a reading never waits for the compositor. Both protocols tell only when a
// short timeout is crossed, so the time away counts from there. A compositor that offers neither
// leaves it unavailable; one that closes the connection leaves it without an answer.
class WaylandIdleSource : public IdleSource {
 public:
  // `display` as in WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a path); empty means the
  // session's. Asks the compositor once, and waits for its answer, which protocols it offers.
  explicit WaylandIdleSource(const QByteArray& display = {});
  ~WaylandIdleSource() override;

  bool available() const override;
  std::optional<qint64> idleMs() override;

  // Whether that compositor offers an idle protocol, asked over a connection closed again at once.
  static bool offeredBy(const QByteArray& display = {});

  // How long without input the compositor is asked to tell: short beside a rest's minutes, so that
  // little of an absence goes unseen when it ends, long enough not to wake the program often.
  static constexpr qint64 kTimeoutMs = 1000;

 private:
  struct Connection;

  // Reads and handles whatever the compositor has sent, without waiting for more.
  void pump();
  void lose();

  std::unique_ptr<Connection> connection_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QElapsedTimer clock_;
  IdleCrossings crossings_{kTimeoutMs};
};

}  // namespace lullet

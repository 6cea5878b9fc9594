#include "away/WaylandIdleSource.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace lullet {

// What one connection to the compositor holds: the globals found in its registry and the one
// notification asked of them. Its listeners tell `owner`, when there is one.
struct WaylandIdleSource::Connection {
  explicit Connection(const QByteArray& name, WaylandIdleSource* source) : owner(source) {
    display = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (display == nullptr) return;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals come in answer to the registry request; once, when the source is opened.
    if (wl_display_roundtrip(display) < 0) lost = true;
  }

  ~Connection() {
    if (display == nullptr) return;
    if (extNotification != nullptr) ext_idle_notification_v1_destroy(extNotification);
    if (kdeTimeout != nullptr) org_kde_kwin_idle_timeout_release(kdeTimeout);
    if (extNotifier != nullptr) ext_idle_notifier_v1_destroy(extNotifier);
    // org_kde_kwin_idle and wl_seat (version 1) have no destructor request: only ours goes.
    if (kdeIdle != nullptr) org_kde_kwin_idle_destroy(kdeIdle);
    if (seat != nullptr) wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool offered() const {
    return !lost && seat != nullptr && (extNotifier != nullptr || kdeIdle != nullptr);
  }

  // Asks to be told when the seat has been idle for `timeoutMs`, by the standard protocol where
  // there is a choice.
  void watch(qint64 timeoutMs) {
    const auto timeout = static_cast<uint32_t>(timeoutMs);
    if (extNotifier != nullptr) {
      extNotification = ext_idle_notifier_v1_get_idle_notification(extNotifier, timeout, seat);
      ext_idle_notification_v1_add_listener(extNotification, &kExtListener, this);
    } else {
      kdeTimeout = org_kde_kwin_idle_get_idle_timeout(kdeIdle, seat, timeout);
      org_kde_kwin_idle_timeout_add_listener(kdeTimeout, &kKdeListener, this);
    }
  }

  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t /*version*/) {
    auto* self = static_cast<Connection*>(data);
    // Version 1 of each is all that is used; the first seat is the user's.
    const auto is = [interface](const wl_interface& known) {
      return std::strcmp(interface, known.name) == 0;
    };
    if (is(wl_seat_interface) && self->seat == nullptr) {
      self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
      self->seatName = name;
    } else if (is(ext_idle_notifier_v1_interface) && self->extNotifier == nullptr) {
      self->extNotifier = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
      self->notifierName = name;
    } else if (is(org_kde_kwin_idle_interface) && self->kdeIdle == nullptr) {
      self->kdeIdle = static_cast<org_kde_kwin_idle*>(
          wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
      if (self->notifierName == 0) self->notifierName = name;
    }
  }

  static void globalRemoved(void* data, wl_registry* /*registry*/, uint32_t name) {
    auto* self = static_cast<Connection*>(data);
    // The seat unplugged, or the idle protocol withdrawn: nothing more will be told.
    if (self->owner != nullptr && (name == self->seatName || name == self->notifierName))
      self->owner->lose();
  }

  static void idled(void* data, void* /*notification*/) {
    WaylandIdleSource* source = static_cast<Connection*>(data)->owner;
    if (source != nullptr) source->crossings_.idled(source->clock_.elapsed());
  }

  static void resumed(void* data, void* /*notification*/) {
    WaylandIdleSource* source = static_cast<Connection*>(data)->owner;
    if (source != nullptr) source->crossings_.resumed();
  }

  static void extIdled(void* data, ext_idle_notification_v1* n) { idled(data, n); }
  static void extResumed(void* data, ext_idle_notification_v1* n) { resumed(data, n); }
  static void kdeIdled(void* data, org_kde_kwin_idle_timeout* t) { idled(data, t); }
  static void kdeResumed(void* data, org_kde_kwin_idle_timeout* t) { resumed(data, t); }

  static constexpr wl_registry_listener kRegistryListener{&global, &globalRemoved};
  static constexpr ext_idle_notification_v1_listener kExtListener{&extIdled, &extResumed};
  static constexpr org_kde_kwin_idle_timeout_listener kKdeListener{&kdeIdled, &kdeResumed};

  WaylandIdleSource* owner;
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  ext_idle_notifier_v1* extNotifier = nullptr;
  org_kde_kwin_idle* kdeIdle = nullptr;
  ext_idle_notification_v1* extNotification = nullptr;
  org_kde_kwin_idle_timeout* kdeTimeout = nullptr;
  uint32_t seatName = 0;
  uint32_t notifierName = 0;  // the registry's name of the protocol watched
  bool lost = false;
};

WaylandIdleSource::WaylandIdleSource(const QByteArray& display)
    : connection_(std::make_unique<Connection>(display, this)) {
  clock_.start();
  if (!connection_->offered()) return;
  connection_->watch(kTimeoutMs);
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(connection_->display),
                                                QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { pump(); });
  pump();
}

WaylandIdleSource::~WaylandIdleSource() = default;

bool WaylandIdleSource::available() const { return connection_->offered(); }

std::optional<qint64> WaylandIdleSource::idleMs() {
  // What has come since the event loop last looked, so that the answer is as fresh as can be.
  pump();
  if (!available()) return std::nullopt;
  return crossings_.idleMs(clock_.elapsed());
}

bool WaylandIdleSource::offeredBy(const QByteArray& display) {
  return Connection(display, nullptr).offered();
}

void WaylandIdleSource::pump() {
  if (!available()) return;
  wl_display* display = connection_->display;
  // The events already read go first; reading is only allowed with none of them left.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return lose();
  }
  pollfd ready{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&ready, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) return lose();
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) return lose();
  if (wl_display_flush(display) < 0 && errno != EAGAIN) lose();
}

void WaylandIdleSource::lose() {
  connection_->lost = true;
  // A closed socket stays readable: watching it would wake the loop for nothing, over and over.
  if (notifier_) notifier_->setEnabled(false);
}

}  // namespace lullet

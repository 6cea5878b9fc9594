/*
 * Runs a small Wayland server on its own thread and lets the test's thread steer it. A call such
 * as idle() goes through run(), which queues a closure under a mutex, writes to an eventfd and
 * blocks; the server's event loop then calls wakeUp(), which runs the closure, flushes the clients
 * and fulfils the promise. Client requests add to the list of notifications and resource
 * destructors take from it, on the server's thread while the loop runs, so the list needs no lock
 * as long as the test reaches it through run().
 */
#include "unit/away/FakeIdleCompositor.h"

#include "ext-idle-notify-v1-server-protocol.h"
#include "kde-idle-server-protocol.h"

#include <wayland-server.h>

#include <QCoreApplication>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace lullet::test {

struct FakeIdleCompositor::State {
  struct Notification {
    wl_resource* resource;
    Protocol protocol;
    quint32 timeoutMs;
  };
  struct Work {
    std::function<void(State&)> work;
    std::promise<void> done;
  };

  // A global offered, bound with `implementation` answering its requests.
  struct Global {
    // bind() hands this to each resource as user data, which is how a request handler finds the
    // state again.
    State* state;
    const wl_interface* interface;
    const void* implementation;
  };

  wl_display* display = nullptr;
  // wl_global_create() keeps a pointer to its entry as bind data, so the entries must stay in
  // place while the display lives.
  Global globals[3]{};
  int wake = -1;                          // an eventfd: work is queued
  wl_event_source* wakeSource = nullptr;  // removed before the display goes: it frees none
  std::mutex mutex;
  std::deque<Work> queue;
  std::vector<Notification> notifications;

  void forget(wl_resource* resource) {
    std::erase_if(notifications,
                  [resource](const Notification& n) { return n.resource == resource; });
  }
};

namespace {

using State = FakeIdleCompositor::State;
using Protocol = FakeIdleCompositor::Protocol;

State& stateOf(wl_resource* resource) {
  return *static_cast<State*>(wl_resource_get_user_data(resource));
}

void destroyResource(wl_client* /*client*/, wl_resource* resource) {
  wl_resource_destroy(resource);
}

// libwayland calls this however the resource ends, by request or with its client. Without it
// idle() would send to a freed resource.
void notificationGone(wl_resource* resource) { stateOf(resource).forget(resource); }

void addNotification(wl_client* client, wl_resource* maker, const wl_interface* interface,
                     const void* implementation, uint32_t id, Protocol protocol, uint32_t timeout) {
  State& state = stateOf(maker);
  wl_resource* resource = wl_resource_create(client, interface, 1, id);
  wl_resource_set_implementation(resource, implementation, &state, &notificationGone);
  // Added at the end, so that asked() finds the newest in back().
  state.notifications.push_back({resource, protocol, timeout});
}

const struct ext_idle_notification_v1_interface kExtNotification { &destroyResource };
const struct org_kde_kwin_idle_timeout_interface kKdeTimeout {
  &destroyResource, [](wl_client*, wl_resource*) {}
};

const struct ext_idle_notifier_v1_interface kExtNotifier {
  &destroyResource, [](wl_client* client, wl_resource* notifier, uint32_t id, uint32_t timeout,
                       wl_resource* /*seat*/) {
    addNotification(client, notifier, &ext_idle_notification_v1_interface, &kExtNotification, id,
                    Protocol::Ext, timeout);
  }
};
const struct org_kde_kwin_idle_interface kKdeIdle {
  // The seat comes before the timeout here, the other way round from the ext request.
  [](wl_client* client, wl_resource* idle, uint32_t id, wl_resource* /*seat*/, uint32_t timeout) {
    addNotification(client, idle, &org_kde_kwin_idle_timeout_interface, &kKdeTimeout, id,
                    Protocol::Kde, timeout);
  }
};

void bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
  const auto& global = *static_cast<const State::Global*>(data);
  wl_resource* resource =
      wl_resource_create(client, global.interface, static_cast<int>(version), id);
  // No destructor: a bound global is in no list, so nothing has to be forgotten when it goes.
  wl_resource_set_implementation(resource, global.implementation, global.state, nullptr);
}

int wakeUp(int fd, uint32_t /*mask*/, void* data) {
  auto& state = *static_cast<State*>(data);
  eventfd_t count = 0;
  // Reading sets the counter back to zero; left unread, the descriptor would stay readable and the
  // loop would call this again at once. Several writes may add up to one wake-up, so the whole
  // queue is taken.
  eventfd_read(fd, &count);
  std::deque<State::Work> queue;
  {
    const std::lock_guard lock(state.mutex);
    // Swapped out so that the lock is not held while the work runs.
    queue.swap(state.queue);
  }
  for (State::Work& w : queue) {
    w.work(state);
    // Flushed before the promise is fulfilled, so that the events are on their way when run()
    // returns.
    wl_display_flush_clients(state.display);
    w.done.set_value();
  }
  return 0;
}

// With the process id it keeps socket names apart: the first compositor of process 4242 is
// lullet-idle-test-4242-1.
std::atomic<int> compositors{0};

}  // namespace

FakeIdleCompositor::FakeIdleCompositor(Offer offer) : state_(std::make_unique<State>()) {
  name_ = QByteArray("lullet-idle-test-") + QByteArray::number(QCoreApplication::applicationPid()) +
          '-' + QByteArray::number(++compositors);
  state_->display = wl_display_create();
  if (wl_display_add_socket(state_->display, name_.constData()) != 0)
    throw std::runtime_error("no Wayland socket in XDG_RUNTIME_DIR");
  state_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  state_->wakeSource = wl_event_loop_add_fd(wl_display_get_event_loop(state_->display),
                                            state_->wake, WL_EVENT_READABLE, &wakeUp, state_.get());
  State* state = state_.get();
  state->globals[0] = {state, &wl_seat_interface, nullptr};
  state->globals[1] = {state, &ext_idle_notifier_v1_interface, &kExtNotifier};
  state->globals[2] = {state, &org_kde_kwin_idle_interface, &kKdeIdle};
  const bool offered[3] = {offer.seat, offer.ext, offer.kde};
  for (int i = 0; i < 3; ++i) {
    // Version 1 of each, as the client binds them.
    if (offered[i])
      wl_global_create(state->display, state->globals[i].interface, 1, &state->globals[i], &bind);
  }
  // From here until the join the display belongs to this thread, so the globals are set up before.
  thread_ = std::thread([display = state_->display] { wl_display_run(display); });
}

FakeIdleCompositor::~FakeIdleCompositor() {
  // Stopped from within the loop: wakeUp() still fulfils the promise, so run() returns, and the
  // join waits for the loop to leave.
  run([](State& state) { wl_display_terminate(state.display); });
  thread_.join();
  wl_event_source_remove(state_->wakeSource);
  // Needs the state alive, since each notification destroyed here calls forget() on it.
  wl_display_destroy_clients(state_->display);
  wl_display_destroy(state_->display);
  close(state_->wake);
}

// Must not be called from the compositor's thread, which would then wait for itself.
void FakeIdleCompositor::run(const std::function<void(State&)>& work) {
  std::future<void> done;
  {
    const std::lock_guard lock(state_->mutex);
    state_->queue.push_back({work, {}});
    // Taken under the lock: once it is released, wakeUp() may have emptied the queue.
    done = state_->queue.back().done.get_future();
  }
  eventfd_write(state_->wake, 1);
  done.wait();
}

// With no notification alive the count is 0 and the other fields keep their defaults. The capture
// by reference holds because run() blocks until the work is done.
FakeIdleCompositor::Asked FakeIdleCompositor::asked() {
  Asked asked;
  run([&asked](State& state) {
    asked.count = static_cast<int>(state.notifications.size());
    if (state.notifications.empty()) return;
    asked.protocol = state.notifications.back().protocol;
    asked.timeoutMs = state.notifications.back().timeoutMs;
  });
  return asked;
}

void FakeIdleCompositor::idle() {
  run([](State& state) {
    for (const State::Notification& n : state.notifications) {
      if (n.protocol == Protocol::Ext)
        ext_idle_notification_v1_send_idled(n.resource);
      else
        org_kde_kwin_idle_timeout_send_idle(n.resource);
    }
  });
}

void FakeIdleCompositor::resume() {
  run([](State& state) {
    for (const State::Notification& n : state.notifications) {
      if (n.protocol == Protocol::Ext)
        ext_idle_notification_v1_send_resumed(n.resource);
      else
        org_kde_kwin_idle_timeout_send_resumed(n.resource);
    }
  });
}

void FakeIdleCompositor::closeClients() {
  // The destructors of the resources empty the notification list too, while the display and its
  // socket stay for the next client.
  run([](State& state) { wl_display_destroy_clients(state.display); });
}

}  // namespace lullet::test

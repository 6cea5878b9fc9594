#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <thread>

namespace lullet::test {

// A Wayland compositor of nothing but a seat and the idle protocols, on a socket in
// XDG_RUNTIME_DIR and a thread of its own, so that a client in the test's thread may wait for
// its answers. What it does at the test's word is done and sent before the call returns.
class FakeIdleCompositor {
 public:
  enum class Protocol { Ext, Kde };
  struct Offer {
    bool seat = true;
    bool ext = true;  // ext_idle_notifier_v1
    bool kde = true;  // org_kde_kwin_idle
  };
  // A notification a client asked for.
  struct Asked {
    int count = 0;  // alive
    Protocol protocol = Protocol::Ext;
    quint32 timeoutMs = 0;
  };

  explicit FakeIdleCompositor(Offer offer);
  ~FakeIdleCompositor();
  FakeIdleCompositor(const FakeIdleCompositor&) = delete;
  FakeIdleCompositor& operator=(const FakeIdleCompositor&) = delete;

  // The name a client connects to, as in WAYLAND_DISPLAY.
  QByteArray name() const { return name_; }

  Asked asked();
  void idle();    // every notification: the timeout passed without input
  void resume();  // every notification: input again
  void closeClients();

  struct State;  // what the compositor's thread keeps

 private:
  // Runs `work` on the compositor's thread and sends what it queued, then returns.
  void run(const std::function<void(State&)>& work);

  QByteArray name_;
  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace lullet::test

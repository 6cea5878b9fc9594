#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace lullet {

class RestScreenCover;
class ScreenEvents;

// The extra rest windows for the monitors besides the primary one, made ready a while before a
// rest: created hidden, each put on its monitor with its window and pixels ready, so that a rest's
// first frame on several monitors costs little more than on one. The rest screen takes them as it
// shows; what it leaves goes when the rest screen closes, when the next preparation replaces
// them, or once they have waited a while unused (a rest put off by time away, say), so their
// memory is not held from one rest to the next.
class ReadyCovers : public QObject {
  Q_OBJECT

 public:
  // How long ready covers wait for their rest: twice the minute a rest is prepared ahead.
  static constexpr int kKeepMs = 120 * 1000;

  // Follows the window system's screens.
  explicit ReadyCovers(int keepMs = kKeepMs);
  // Follows `screens` instead.
  ReadyCovers(std::unique_ptr<ScreenEvents> screens, int keepMs);
  ~ReadyCovers() override;
  ReadyCovers(const ReadyCovers&) = delete;
  ReadyCovers& operator=(const ReadyCovers&) = delete;

  // Makes the covers ready for the screens as they are now, in place of any made before.
  void prepare();
  // The ready cover for the screen of that id, handed over once (the caller deletes it); null
  // when there is none.
  RestScreenCover* take(std::uintptr_t screenId);
  // Lets go of the covers not taken.
  void drop();

  int count() const { return static_cast<int>(covers_.size()); }

 private:
  std::unique_ptr<ScreenEvents> screens_;
  std::vector<RestScreenCover*> covers_;
  QTimer expiry_;
};

}  // namespace lullet

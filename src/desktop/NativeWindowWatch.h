#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>

namespace lullet {

// Notices when another X client destroys a window of ours (xdotool windowclose, a window manager
// that dies with our window inside its frame). Qt does not react to that: the widget stays
// "visible" with a dead window id, and nothing it paints reaches the screen again. The watch
// reports it once control is back in the event loop, and keeps quiet the X errors that Qt's own
// later requests on the dead id bring. It watches only on X11; elsewhere it never reports.
class NativeWindowWatch : public QAbstractNativeEventFilter {
 public:
  explicit NativeWindowWatch(std::function<void()> windowLost);
  ~NativeWindowWatch() override;
  NativeWindowWatch(const NativeWindowWatch&) = delete;
  NativeWindowWatch& operator=(const NativeWindowWatch&) = delete;

  // The widget whose window to watch, or null. Its current window id is read at each event, so a
  // window that Qt makes anew (after a hide, a destroy or a change of flags) stays watched.
  void watch(QWidget* widget) { widget_ = widget; }

  // Whether the watch listens to the display; false off X11.
  bool isListening() const { return listening_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool isDeadWindow(std::uint32_t id) const;

  std::function<void()> windowLost_;
  QPointer<QWidget> widget_;
  // The ids of windows lost lately; Qt still sends requests on them until it has let them go.
  std::deque<std::uint32_t> deadIds_;
  bool listening_ = false;
};

}  // namespace lullet

#include "desktop/NativeWindowWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <algorithm>

namespace lullet {

namespace {

// X error codes that a request on a destroyed window gives.
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kBadDrawable = 9;

// How many lost window ids to remember: Qt lets a lost window go within a few requests.
constexpr std::size_t kDeadIdsKept = 8;

}  // namespace

NativeWindowWatch::NativeWindowWatch(std::function<void()> windowLost)
    : windowLost_(std::move(windowLost)) {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QCoreApplication::instance()->installNativeEventFilter(this);
  listening_ = true;
}

NativeWindowWatch::~NativeWindowWatch() {
  if (listening_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeWindowWatch::isDeadWindow(std::uint32_t id) const {
  return std::find(deadIds_.begin(), deadIds_.end(), id) != deadIds_.end();
}

bool NativeWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* /*result*/) {
  if (eventType != QByteArrayLiteral("xcb_generic_event_t") || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7f;

  if (type == 0) {
    // Qt's own requests on a window that is gone: expected, and nothing to report.
    const auto* error = static_cast<const xcb_generic_error_t*>(message);
    return (error->error_code == kBadWindow || error->error_code == kBadDrawable) &&
           isDeadWindow(error->resource_id);
  }

  if (type != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // Only the window's own notice, and only while it is still the widget's window: a window
  // that Qt destroyed itself is no longer the widget's by the time its notice arrives.
  if (destroyed->event != destroyed->window || !widget_ ||
      widget_->internalWinId() != destroyed->window)
    return false;
  deadIds_.push_back(destroyed->window);
  if (deadIds_.size() > kDeadIdsKept) deadIds_.pop_front();
  // Not from inside Qt's event dispatch: the handler may destroy or recreate the window.
  QMetaObject::invokeMethod(
      widget_.data(),
      [report = windowLost_] {
        if (report) report();
      },
      Qt::QueuedConnection);
  return false;
}

}  // namespace lullet

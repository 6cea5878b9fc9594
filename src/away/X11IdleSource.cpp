/*
 * Asks the X server how long ago the last input came. The constructor connects, finds the root
 * window of the display's default screen and makes one trial query; its outcome settles available_
 * for good. Later readings each cost a blocking round trip.
 */
#include "away/X11IdleSource.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace lullet {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }  // NOLINT: xcb's replies are malloc'd
};

}  // namespace

X11IdleSource::X11IdleSource(const QByteArray& display) {
  int screenNumber = 0;
  connection_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
  if (xcb_connection_has_error(connection_) != 0) return;
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection_, &xcb_screensaver_id);
  // Checked before any query, because xcb shuts down a connection on which a request of an absent
  // extension is sent.
  if (extension == nullptr || extension->present == 0) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Screens can only be stepped through in order: for ":0.1" screenNumber is 1, so one step is
  // taken.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) return;
  root_ = screens.data->root;
  available_ = idleMs().has_value();
}

X11IdleSource::~X11IdleSource() {
  // Connecting always gives a connection to free, even a failed one.
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::optional<qint64> X11IdleSource::idleMs() {
  if (xcb_connection_has_error(connection_) != 0) return std::nullopt;
  // With no error pointer passed, a failed query shows only as a null reply.
  const std::unique_ptr<xcb_screensaver_query_info_reply_t, FreeReply> reply(
      xcb_screensaver_query_info_reply(connection_, xcb_screensaver_query_info(connection_, root_),
                                       nullptr));
  if (!reply) return std::nullopt;
  return qint64{reply->ms_since_user_input};
}

}  // namespace lullet

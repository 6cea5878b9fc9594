#pragma once

#include "away/IdleSource.h"

#include <QByteArray>

#include <cstdint>

struct xcb_connection_t;

namespace lullet {

// The X server's own idle count, from its MIT-SCREEN-SAVER extension: milliseconds since the
// last key or pointer input of any X client. A connection of its own, not Qt's, so that it reads
// the session's server whatever platform Qt runs on. A server without the extension, or one that
// does not answer, leaves it unavailable.
class X11IdleSource : public IdleSource {
 public:
  // `display` as in DISPLAY; empty means the session's.
  explicit X11IdleSource(const QByteArray& display = {});
  ~X11IdleSource() override;

  bool available() const override { return available_; }
  std::optional<qint64> idleMs() override;

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  bool available_ = false;
};

}  // namespace lullet

#pragma once

#include <QtGlobal>

#include <optional>

namespace lullet {

// Where the program learns how long the user has been away from the keyboard and mouse: one
// desktop's own account of it (the X server's screen saver extension, a compositor's idle
// monitor, a locked session). Read once a second, on the clock's thread, so a reading must not
// wait long.
class IdleSource {
 public:
  IdleSource() = default;
  IdleSource(const IdleSource&) = delete;
  IdleSource& operator=(const IdleSource&) = delete;
  virtual ~IdleSource() = default;

  // Whether this source can answer on this session at all; settled when it is opened.
  virtual bool available() const = 0;
  // Real milliseconds since the last input, or nothing when the source can't tell just now.
  virtual std::optional<qint64> idleMs() = 0;
};

}  // namespace lullet

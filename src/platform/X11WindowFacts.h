#pragma once

#include <QList>

#include <cstdint>

struct xcb_connection_t;

namespace lullet {

// What the X server tells about one of our top-level windows, each fact read with a round trip.
// Off X11 it knows nothing, and says the window is mapped and uncovered.
class X11WindowFacts {
 public:
  // A notice from the X server that may mean a window was put aside.
  enum class Notice { None, Unmapped, Obscured, Restacked };

  X11WindowFacts();

  bool isListening() const { return connection_ != nullptr; }

  // Asks the server to tell about restacking on the root window (the window manager's stacking
  // list and active window), without dropping what the toolkit asked for there already.
  void listenToStacking();

  // What an xcb event from the toolkit's native event filter says about window `id`.
  Notice noticeFor(const void* xcbEvent, std::uint32_t id) const;

  // Whether `id` is mapped and viewable (true when unknown).
  bool isViewable(std::uint32_t id) const;

  // Whether a viewable managed window above `id` in the window manager's stacking order overlaps
  // it; the windows in `exempt` (our own boxes) don't count.
  bool isCovered(std::uint32_t id, const QList<std::uint32_t>& exempt) const;

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t stackingAtom_ = 0;
  std::uint32_t activeAtom_ = 0;
};

}  // namespace lullet

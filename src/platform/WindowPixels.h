#pragma once

class QWidget;

namespace lullet {

// For a window just shown, before its first paint: sizes its backing store now and has a thread
// of its own ask the system for the store's pages while the window waits for the window manager
// to map it. A screen-sized store is new memory that the system otherwise hands over a page at a
// time as the first paint writes it (10 ms and more for a 1920x1080 screen on a virtual machine),
// one window after the other. Nothing is written to the pixels; a store Qt sizes anew later is
// simply new memory again.
void FaultInWindowPixels(QWidget& window);

}  // namespace lullet

#pragma once

class QWidget;

namespace lullet {

// Makes a hidden window's pixels ready before it first shows: its window in the window system,
// its backing store at the window's size, and every page of that memory written once. A
// screen-sized backing store is new memory that the system hands over page by page at the first
// write (some 10 ms for a 1920x1080 screen on a virtual machine); done ahead, that time is not
// spent between the window's showing and its first frame. A shown window is left alone.
void ReadyWindowPixels(QWidget& window);

// For a window just shown, before its first paint: sizes its backing store now and has a thread
// of its own have the system hand over the store's pages, while the window waits for the window
// manager to map it. The first paint then writes to memory that is already there. Nothing is
// written to the pixels; a store Qt sizes anew later is simply new memory again.
void FaultInWindowPixels(QWidget& window);

}  // namespace lullet

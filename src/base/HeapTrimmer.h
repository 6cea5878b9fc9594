#pragma once

#include <QTimer>

#include <functional>

namespace lullet {

// Makes every block of 128 KiB or more a mapping of its own, given back to the system the moment it
// is freed. Called first thing in main. By default the allocator raises that bound to the size of
// each large block freed, so the next picture's pixels come from the heap and stay there: a rest
// left 8 MiB (a screen's worth) and more behind it, growing from rest to rest, that a trim could
// not give back.
void MapLargeBlocks();

// Gives the free pages of the heap back to the system. The allocator keeps what start-up and a
// rest screen freed, for reuse that never comes while the program only counts down.
void ReturnFreeHeap();

// Trims the heap once things have settled: a while after the last request, one trim however
// often it was asked for meanwhile. Needs a running Qt event loop.
class HeapTrimmer {
 public:
  explicit HeapTrimmer(int delayMs, std::function<void()> trim = ReturnFreeHeap);

  // (Re)starts the wait for the trim.
  void trimSoon();
  bool pending() const { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> trim_;
};

}  // namespace lullet

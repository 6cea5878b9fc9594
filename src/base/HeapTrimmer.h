#pragma once

#include <QTimer>

#include <functional>

namespace lullet {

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

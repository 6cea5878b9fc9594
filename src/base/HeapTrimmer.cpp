/*
 * Sets the allocator's mapping threshold and trims the heap, at once or after a single-shot delay.
 */
#include "base/HeapTrimmer.h"

#include <malloc.h>

#include <utility>

namespace lullet {

namespace {
constexpr int kLargeBlockBytes = 128 * 1024;
}

void MapLargeBlocks() { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }

void ReturnFreeHeap() { malloc_trim(0); }

HeapTrimmer::HeapTrimmer(int delayMs, std::function<void()> trim) : trim_(std::move(trim)) {
  timer_.setSingleShot(true);
  timer_.setInterval(delayMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { trim_(); });
}

// Restarts a running wait: with a 5000 ms delay, calls at 0 and 3000 trim once, at 8000.
void HeapTrimmer::trimSoon() { timer_.start(); }

}  // namespace lullet

#include "platform/WindowPixels.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace lullet {

namespace {

// The pages wholly inside the `bytes` at `start`, faulted in writable by the kernel without writing
// to them. A range unmapped meanwhile just fails; on a kernel without MADV_POPULATE_WRITE (before
// 5.14) nothing happens and the first paint faults the pages in as before.
void faultIn(const uchar* start, qsizetype bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
  std::uintptr_t end = begin + static_cast<std::uintptr_t>(bytes);
  begin = (begin + page - 1) & ~(page - 1);
  end &= ~(page - 1);
  if (end <= begin) return;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the image's, rounded to its pages
  std::thread([begin, end] {
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  }).detach();
#else
  Q_UNUSED(start);
  Q_UNUSED(bytes);
#endif
}

}  // namespace

void ReadyWindowPixels(QWidget& window) {
  if (!window.isWindow() || window.isVisible()) return;
  window.winId();  // the native window, and with it the backing store
  QBackingStore* store = window.backingStore();
  if (store == nullptr) return;
  const QRect area(QPoint(0, 0), window.size());
  // The first paint finds the store at this size and keeps it.
  store->resize(area.size());
  store->beginPaint(QRegion(area));
  if (auto* image = dynamic_cast<QImage*>(store->paintDevice())) {
    image->fill(window.palette().color(window.backgroundRole()));
  }
  store->endPaint();
}

void FaultInWindowPixels(QWidget& window) {
  QBackingStore* store = window.isWindow() ? window.backingStore() : nullptr;
  if (store == nullptr) return;
  const QRect area(QPoint(0, 0), window.size());
  store->resize(area.size());
  store->beginPaint(QRegion(area));
  if (const auto* image = dynamic_cast<QImage*>(store->paintDevice())) {
    faultIn(image->constBits(), image->sizeInBytes());
  }
  store->endPaint();
}

}  // namespace lullet

#include "platform/WindowPixels.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstddef>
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
  const auto page = static_cast<qsizetype>(sysconf(_SC_PAGESIZE));
  if (page <= 0) return;
  const auto offset = static_cast<qsizetype>(reinterpret_cast<std::uintptr_t>(start) % page);
  const qsizetype skip = offset == 0 ? 0 : page - offset;
  if (bytes <= skip) return;
  const auto length = static_cast<std::size_t>((bytes - skip) / page * page);
  if (length == 0) return;
  // Only the kernel touches the pages, and it writes nothing to them.
  void* first = const_cast<uchar*>(start + skip);
  std::thread([first, length] { madvise(first, length, MADV_POPULATE_WRITE); }).detach();
#else
  Q_UNUSED(start);
  Q_UNUSED(bytes);
#endif
}

}  // namespace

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

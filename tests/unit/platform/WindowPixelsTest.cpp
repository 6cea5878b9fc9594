// A window's pixels handed over by the system while the window, just shown, waits to be mapped:
// the pages of its backing store in place before anything paints into them.
#include "platform/WindowPixels.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The backing store's image while painting is allowed, or null.
template <typename Look>
auto withStoreImage(QWidget& window, Look look) {
  QBackingStore* store = window.backingStore();
  store->beginPaint(QRegion(window.rect()));
  const auto result = look(dynamic_cast<QImage*>(store->paintDevice()));
  store->endPaint();
  return result;
}

// How many of the pages wholly inside the image are in memory.
int residentPages(const QImage& image, int* total) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(image.constBits());
  std::uintptr_t end = begin + static_cast<std::uintptr_t>(image.sizeInBytes());
  begin = (begin + page - 1) & ~(page - 1);
  end &= ~(page - 1);
  std::vector<unsigned char> pages((end - begin) / page);
  *total = static_cast<int>(pages.size());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the image's own pages
  if (mincore(reinterpret_cast<void*>(begin), end - begin, pages.data()) != 0) return -1;
  int resident = 0;
  for (unsigned char flags : pages) resident += flags & 1;
  return resident;
}

}  // namespace

class WindowPixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void aShownWindowsStoreIsInMemoryBeforeItsFirstPaint() {
    QWidget window;
    window.resize(1920, 1080);
    window.show();
    lullet::FaultInWindowPixels(window);
    QCOMPARE(window.backingStore()->size(), QSize(1920, 1080));
    // No events meanwhile: the window must not paint.
    int total = 0;
    const auto allResident = [&window, &total] {
      return withStoreImage(window, [&total](QImage* image) {
        return image != nullptr && residentPages(*image, &total) == total;
      });
    };
    QDeadlineTimer deadline(5000);
    while (!allResident() && !deadline.hasExpired()) QThread::msleep(5);
    QVERIFY(allResident());
    QVERIFY(total > 1000);
  }

  void aChildWidgetIsLeftAlone() {
    QWidget window;
    auto* child = new QWidget(&window);
    child->resize(300, 200);
    lullet::FaultInWindowPixels(*child);
    QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
  }
};

QTEST_MAIN(WindowPixelsTest)
#include "WindowPixelsTest.moc"

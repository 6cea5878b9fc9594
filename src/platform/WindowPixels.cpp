#include "platform/WindowPixels.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace lullet {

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

}  // namespace lullet

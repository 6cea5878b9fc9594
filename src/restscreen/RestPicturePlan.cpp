#include "restscreen/RestPicturePlan.h"

#include "restscreen/RestScreenRules.h"

#include <cmath>

namespace lullet {

namespace {

// Device pixels beyond a screen's own that a centred picture's paint may still touch: edges
// rounded to whole pixels, and one more pixel for the smoothing at the edges.
constexpr int kMargin = 4;

}  // namespace

bool CanPrepareAhead(bool randomChoice, const RestPictureKey& key) {
  if (randomChoice || key.path.isEmpty() || key.fileSize <= 0 || key.screens.isEmpty()) {
    return false;
  }
  return CentredImageVisible(key.centerImage, key.wallpaperImage);
}

bool PreparedStillGood(const RestPictureKey& prepared, const RestPictureKey& now) {
  return !prepared.path.isEmpty() && prepared == now;
}

QRect CentredRegionOnScreens(const QSize& pixels, const QList<ScreenShape>& screens) {
  // Centred pictures share their centre, so the largest width and height cover every screen.
  QSize largest(0, 0);
  for (const ScreenShape& screen : screens) {
    const QSize device(static_cast<int>(std::ceil(screen.size.width() * screen.ratio)),
                       static_cast<int>(std::ceil(screen.size.height() * screen.ratio)));
    largest = largest.expandedTo(device + QSize(2 * kMargin, 2 * kMargin));
  }
  const QRect whole(QPoint(0, 0), pixels);
  if (largest.isEmpty()) return QRect();
  const QRect region(
      QPoint((pixels.width() - largest.width()) / 2, (pixels.height() - largest.height()) / 2),
      largest);
  return region.intersected(whole);
}

}  // namespace lullet

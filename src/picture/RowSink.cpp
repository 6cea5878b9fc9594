/*
 * Chooses how a decoder's rows are kept: a valid scaledTo wins over the clip, and an invalid clip
 * means the whole picture.
 */
#include "picture/RowSink.h"

#include "picture/ClipRowSink.h"
#include "picture/ScaledRowSink.h"

namespace lullet {

std::unique_ptr<RowSink> makeRowSink(const RegionRequest& request, bool hasAlpha, RowOrder order) {
  const QRect whole(QPoint(0, 0), request.natural);
  if (request.natural.isEmpty()) return nullptr;
  if (request.scaledTo.isValid()) {
    // QSize calls 0 by 0 valid, so it is refused here instead of falling through to the clip.
    if (request.scaledTo.isEmpty() || request.scaledTo.width() > request.natural.width() ||
        request.scaledTo.height() > request.natural.height()) {
      return nullptr;
    }
    return std::make_unique<ScaledRowSink>(request.natural, request.scaledTo, hasAlpha, order);
  }
  const QRect clip = request.clip.isValid() ? request.clip : whole;
  if (clip.isEmpty() || !whole.contains(clip)) return nullptr;
  return std::make_unique<ClipRowSink>(clip, hasAlpha);
}

}  // namespace lullet

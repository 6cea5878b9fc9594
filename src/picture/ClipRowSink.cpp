#include "picture/ClipRowSink.h"

namespace lullet {

ClipRowSink::ClipRowSink(const QRect& clip, bool hasAlpha)
    : clip_(clip),
      hasAlpha_(hasAlpha),
      image_(clip.size(), hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
  // Rows that are not put stay transparent, or opaque black without alpha.
  if (!image_.isNull()) image_.fill(hasAlpha ? 0x00000000u : 0xff000000u);
}

void ClipRowSink::putRow(int y, const QRgb* pixels) {
  if (image_.isNull() || !wantsRow(y)) return;
  auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y - clip_.top()));
  for (int x = 0; x < clip_.width(); ++x) line[x] = keptPixel(pixels[x], hasAlpha_);
}

}  // namespace lullet

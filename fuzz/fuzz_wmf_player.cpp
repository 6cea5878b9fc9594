// The WMF player on any bytes: parse refuses or accepts, and an accepted file plays onto a small
// image, in bounded time and memory.
#include "FuzzSupport.h"
#include "wmf/Metafile.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lullet::fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<lullet::wmf::Metafile> metafile =
      lullet::wmf::Metafile::parse(lullet::fuzz::bytesOf(data, size));
  if (!metafile) return 0;
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  metafile->play(painter, QRectF(0, 0, 64, 48));
  return 0;
}

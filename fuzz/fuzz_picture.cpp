// Picture loading on any file: the first byte picks the file's extension, the rest is the file.
// LoadPicture accepts or fails with a RuntimeError, and an accepted picture draws and cuts, in
// bounded time and memory.
#include "FuzzSupport.h"
#include "base/RuntimeError.h"
#include "picture/Picture.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lullet::fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"p.jpg", "p.bmp", "p.gif", "p.wmf"};
  const QString path = lullet::fuzz::writeScratchFile(QString::fromLatin1(kNames[data[0] % 4]),
                                                      lullet::fuzz::bytesOf(data + 1, size - 1));
  lullet::Picture picture;
  try {
    picture = lullet::Picture::LoadPicture(path);
  } catch (const lullet::RuntimeError&) {
    return 0;
  }
  QImage image(40, 30, QImage::Format_RGB32);
  QPainter painter(&image);
  picture.draw(painter, QRectF(0, 0, 40, 30));
  // As on a rest screen: a box larger than the window, drawn where the window shows it.
  const QSize natural = picture.pixelSize();
  picture.draw(painter,
               QRectF(-natural.width() / 3.0, -natural.height() / 4.0, natural.width() * 1.01,
                      natural.height() * 1.01),
               QRectF(image.rect()));
  painter.end();
  (void)picture.pixelsCutTo(QSize(48, 48));
  return 0;
}

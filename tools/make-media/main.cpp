// Writes Lullet's default rest pictures and chime into the folder named on the command line.
#include "Chime.h"
#include "GifWriter.h"
#include "Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool writeImage(const QString& path, const QImage& image, const char* format, int quality) {
  QImageWriter writer(path, format);
  writer.setQuality(quality);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "make-media: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-media FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "make-media: cannot make %s\n", argv[1]);
    return 1;
  }
  bool ok = writeImage(folder.filePath("Lullet Meadow.jpg"), media::MeadowPicture(), "jpeg", 90);
  ok = writeImage(folder.filePath("Lullet Waves.bmp"), media::WavesPicture(), "bmp", -1) && ok;
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"Lullet Dusk.gif", media::GifFromImage(media::DuskPicture())},
      {"Lullet Leaf.wmf", media::LeafMetafile()},
      {"Lullet Chime.wav", media::ChimeWav()},
  };
  for (const auto& f : files) {
    if (!writeBytes(folder.filePath(f.name), f.bytes)) {
      std::fprintf(stderr, "make-media: cannot write %s\n", qPrintable(folder.filePath(f.name)));
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

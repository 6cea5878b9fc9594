/*
 * Makes the folder, then renders each picture and the chime in memory and writes them one after
 * another. Images go through Qt's encoders, while the GIF, metafile and WAV arrive as finished
 * bytes. A file that fails is reported on stderr and turns the result false, but the others are
 * still attempted.
 */
#include "MediaFiles.h"

#include "Chime.h"
#include "GifWriter.h"
#include "Pictures.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace media {

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file until commit(), so a failed write leaves an existing file
  // as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  std::fprintf(stderr, "make-media: cannot write %s\n", qPrintable(path));
  return false;
}

bool writeImage(const QString& path, const QImage& image, const char* format, int quality) {
  QImageWriter writer(path, format);
  writer.setQuality(quality);
  if (writer.write(image)) return true;
  std::fprintf(stderr, "make-media: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
  return false;
}

}  // namespace

bool WriteMediaFiles(const QString& folderPath) {
  const QDir folder(folderPath);
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "make-media: cannot make %s\n", qPrintable(folderPath));
    return false;
  }
  bool ok = writeImage(folder.filePath("Lullet Meadow.jpg"), MeadowPicture(), "jpeg", 90);
  // The call stands before `&& ok`, or an earlier failure would short-circuit it.
  ok = writeImage(folder.filePath("Lullet Waves.bmp"), WavesPicture(), "bmp", -1) && ok;
  ok = writeBytes(folder.filePath("Lullet Dusk.gif"), GifFromImage(DuskPicture())) && ok;
  ok = writeBytes(folder.filePath("Lullet Leaf.wmf"), LeafMetafile()) && ok;
  ok = writeBytes(folder.filePath("Lullet Chime.wav"), ChimeWav()) && ok;
  return ok;
}

}  // namespace media

/*
 * Gives fuzz targets a Qt application that needs no display, a view of their input as a byte
 * array, and a scratch file for code that reads from a path.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace lullet::fuzz {

void startQt() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "*=false");
  // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  // The result points into `data`, so it must not outlive it.
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString writeScratchFile(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir dir;
  if (!dir.isValid()) std::abort();
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::abort();
  }
  return path;
}

}  // namespace lullet::fuzz

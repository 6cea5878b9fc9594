#pragma once

#include <QByteArray>
#include <QString>

namespace lullet {

// Puts a whole file in place in one call, so a caller can make a save all or nothing.
class FileWriter {
 public:
  virtual ~FileWriter();
  // Replaces the file at `path` with `bytes`; throws RuntimeError when it cannot.
  virtual void writeFile(const QString& path, const QByteArray& bytes) = 0;
};

}  // namespace lullet

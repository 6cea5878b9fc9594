#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lullet::test {

// A fresh, empty program folder that is removed with everything in it when the test ends.
class TempAppFolder {
 public:
  TempAppFolder();

  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }

  // Writes `bytes` as the whole content of `name`; false when that failed.
  bool writeBytes(const QString& name, const QByteArray& bytes) const;
  // The whole content of `name`; empty when it cannot be read.
  QByteArray readBytes(const QString& name) const;
  // Every entry in the folder, hidden ones included, sorted by name.
  QStringList entries() const;

 private:
  QTemporaryDir dir_;
};

}  // namespace lullet::test

/*
 * Reads, writes and lists files in a temporary folder, which its QTemporaryDir member creates and
 * removes.
 */
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>

namespace lullet::test {

TempAppFolder::TempAppFolder() : dir_(QDir::tempPath() + QStringLiteral("/lullet-test-XXXXXX")) {}

bool TempAppFolder::writeBytes(const QString& name, const QByteArray& bytes) const {
  QFile file(filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // QFile buffers writes, so a full disk may show only at the flush.
  return file.write(bytes) == bytes.size() && file.flush();
}

QByteArray TempAppFolder::readBytes(const QString& name) const {
  QFile file(filePath(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// QDir::System adds what AllEntries leaves out, such as pipes and broken links.
QStringList TempAppFolder::entries() const {
  return QDir(path()).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace lullet::test

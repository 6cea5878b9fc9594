#include "platform/InstanceKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace lullet {

namespace {

// The same folder reached through a link or a relative path is the same folder.
QString canonicalFolder(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QString folderHash(const QString& folder) {
  const QByteArray digest =
      QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex().left(16));
}

// Longest socket path that fits sockaddr_un's sun_path with its terminating zero.
constexpr int kMaxSocketPath = 107;

}  // namespace

InstanceKey instanceKeyFor(const QString& appFolder, const QString& runtimeDir,
                           const QString& tempDir, uint userId) {
  const QString folder = canonicalFolder(appFolder);
  const QString hash = folderHash(folder);
  const bool haveRuntimeDir = !runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir();
  const QString ownName = QStringLiteral("lullet-%1-%2").arg(userId).arg(hash);

  InstanceKey key;
  key.lockFiles << QDir(folder).filePath(QStringLiteral(".lullet.lock"));
  if (haveRuntimeDir)
    key.lockFiles << QDir(runtimeDir).filePath(QStringLiteral("lullet-%1.lock").arg(hash));
  key.lockFiles << QDir(tempDir).filePath(ownName + QStringLiteral(".lock"));

  // The temporary folder's socket is used whenever the runtime folder's can't be: a path too
  // long for a Unix socket would not be the same socket once cut.
  const QString socketPath =
      QDir(runtimeDir).filePath(QStringLiteral("lullet-%1.socket").arg(hash));
  key.socketName = haveRuntimeDir && QFile::encodeName(socketPath).size() <= kMaxSocketPath
                       ? socketPath
                       : QDir(tempDir).filePath(ownName + QStringLiteral(".socket"));
  return key;
}

InstanceKey instanceKeyFor(const QString& appFolder) {
  return instanceKeyFor(appFolder, qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                        static_cast<uint>(::getuid()));
}

}  // namespace lullet

#include "platform/InstanceKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
                           const QString& privateDir) {
  const QString folder = canonicalFolder(appFolder);
  const QString hash = folderHash(folder);
  const bool haveRuntimeDir = !runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir();
  const QString name = QStringLiteral("lullet-%1").arg(hash);

  InstanceKey key;
  key.lockFiles << QDir(folder).filePath(QStringLiteral(".lullet.lock"));
  if (haveRuntimeDir) key.lockFiles << QDir(runtimeDir).filePath(name + QStringLiteral(".lock"));
  if (!privateDir.isEmpty())
    key.lockFiles << QDir(privateDir).filePath(name + QStringLiteral(".lock"));

  // The private folder's socket is used whenever the runtime folder's can't be: a path too long
  // for a Unix socket would not be the same socket once cut.
  const QString socketPath = QDir(runtimeDir).filePath(name + QStringLiteral(".socket"));
  if (haveRuntimeDir && QFile::encodeName(socketPath).size() <= kMaxSocketPath)
    key.socketName = socketPath;
  else if (!privateDir.isEmpty())
    key.socketName = QDir(privateDir).filePath(name + QStringLiteral(".socket"));
  return key;
}

InstanceKey instanceKeyFor(const QString& appFolder) {
  return instanceKeyFor(appFolder, qEnvironmentVariable("XDG_RUNTIME_DIR"),
                        privateFolderIn(QDir::tempPath(), static_cast<uint>(::geteuid())));
}

bool isPrivateFolder(const struct stat& info, uint userId) {
  return S_ISDIR(info.st_mode) && info.st_uid == userId && (info.st_mode & 077) == 0;
}

QString privateFolderIn(const QString& tempDir, uint userId) {
  const QString path = QDir(tempDir).filePath(QStringLiteral("lullet-%1").arg(userId));
  const QByteArray name = QFile::encodeName(path);
  // Made with no rights for anyone else whatever the umask; a folder already there is checked.
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return QString();
  // Opened without following a link, so the checks and the narrowing are of this very folder.
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return QString();
  struct stat info {};
  bool usable = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == userId &&
                (info.st_mode & 022) == 0;
  if (usable && !isPrivateFolder(info, userId))
    usable = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &info) == 0 && isPrivateFolder(info, userId);
  ::close(fd);
  return usable ? path : QString();
}

}  // namespace lullet

#include "instance/InstanceKey.h"

#include "base/FileDescriptor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lullet {

namespace {

// The folder's real path as the kernel names it: the same folder reached through a link, a
// relative path or a descriptor (/proc/self/fd/N) has one.
QByteArray realFolder(const QString& folder) {
  QByteArray given = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  char* real = ::realpath(given.constData(), nullptr);
  if (real == nullptr) return given;
  QByteArray bytes(real);
  std::free(real);
  return bytes;
}

// The folder as a path to open files in: its real path, unless that is no text a path can hold
// (not UTF-8), when the name it was given still reaches it.
QString openableFolder(const QString& given, const QByteArray& real) {
  const QString name = QFile::decodeName(real);
  return QFile::encodeName(name) == real ? name : QDir::cleanPath(given);
}

QString folderHash(const QByteArray& folder) {
  const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex().left(16));
}

// Longest socket path that fits sockaddr_un's sun_path with its terminating zero.
constexpr int kMaxSocketPath = 107;

}  // namespace

InstanceKey instanceKeyFor(const QString& appFolder, const QString& runtimeDir,
                           const QString& privateDir) {
  const QByteArray real = realFolder(appFolder);
  const QString folder = openableFolder(appFolder, real);
  const QString hash = folderHash(real);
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
  const FileDescriptor fd(
      ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return QString();
  struct stat info {};
  bool usable = ::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == userId &&
                (info.st_mode & 022) == 0;
  if (usable && !isPrivateFolder(info, userId))
    usable = ::fchmod(fd.get(), 0700) == 0 && ::fstat(fd.get(), &info) == 0 &&
             isPrivateFolder(info, userId);
  return usable ? path : QString();
}

}  // namespace lullet

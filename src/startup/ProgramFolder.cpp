/*
 * Finds the program's folder by cutting the last component off the path of the running file.
 */
#include "startup/ProgramFolder.h"

#include <QFile>

#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace lullet {

QString programFolderOf(const QByteArray& exePath) {
  const qsizetype slash = exePath.lastIndexOf('/');
  if (slash < 0) return QString();
  // For "/lullet" the slash is at 0 and left(0) would be empty, so the root is named outright.
  const QByteArray folder = slash == 0 ? QByteArray("/") : exePath.left(slash);
  QString name = QFile::decodeName(folder);
  if (QFile::encodeName(name) == folder) return name;
  // Not UTF-8: the string would name another folder, or none. Never closed: the run uses it.
  const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return QString();
  return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

QString programFolder() {
  QByteArray path(PATH_MAX, Qt::Uninitialized);
  const ssize_t size = ::readlink("/proc/self/exe", path.data(), static_cast<size_t>(path.size()));
  // readlink shortens a long path without an error, so a completely filled buffer counts as
  // failure.
  if (size <= 0 || size >= path.size()) return QString();
  path.truncate(size);
  return programFolderOf(path);
}

}  // namespace lullet

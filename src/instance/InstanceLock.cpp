#include "instance/InstanceLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lullet {

namespace {

// Close-on-exec, so that a browser or player the program starts never inherits the lock and
// keeps it after the program has ended. A link in the file's place is never followed: in a
// folder that others can write, it would make or lock a file of their choosing. Nor does a
// named pipe there hold up the start.
int openLockFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0 && errno == ELOOP) return -1;
  // Someone else's lock file, or one in a folder that has since become read-only: flock needs
  // no write access.
  if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  return fd;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

LockResult InstanceLock::tryAcquire(const QStringList& lockFiles) {
  release();
  for (const QString& path : lockFiles) {
    const int fd = openLockFile(path);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      path_ = path;
      return LockResult::Acquired;
    }
    const int error = errno;
    ::close(fd);
    // The file is there and taken: the holder uses this place, so the later ones don't count.
    if (error == EWOULDBLOCK) return LockResult::Busy;
  }
  return LockResult::NoLockFile;
}

void InstanceLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace lullet

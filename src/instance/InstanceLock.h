#pragma once

#include <QString>
#include <QStringList>

namespace lullet {

// What an attempt to take the program's lock found.
enum class LockResult {
  Acquired,    // this process holds the lock now
  Busy,        // another running program holds it
  NoLockFile,  // none of the places could hold a lock file
};

// An exclusive advisory lock (flock) on a file, held for as long as the object lives. The kernel
// drops it when the process ends, however it ends, so a killed program leaves nothing behind
// that blocks the next start; the file itself may stay and means nothing on its own.
class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Tries the places in order: the first file that can be opened decides. A place where no file
  // can be made (a read-only folder), or that holds a link, passes on to the next. Taking the lock
  // never waits.
  LockResult tryAcquire(const QStringList& lockFiles);
  bool isHeld() const { return fd_ >= 0; }
  // The file whose lock is held; empty when none is.
  const QString& path() const { return path_; }
  void release();

 private:
  int fd_ = -1;
  QString path_;
};

}  // namespace lullet

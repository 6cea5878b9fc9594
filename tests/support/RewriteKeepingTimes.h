#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>

namespace lullet::test {

// Writes `bytes` over the file at `path`, in place, and puts its access and modification times
// back, as `touch -r` after an edit would: only the change time tells. Retries until that shows,
// as the file system's clock may be coarser than the time the write takes. False on any failure.
inline bool RewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat before {};
  if (::stat(name.constData(), &before) != 0) return false;
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  for (;;) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size()) return false;
    file.close();
    if (::utimensat(AT_FDCWD, name.constData(), times, 0) != 0) return false;
    struct stat after {};
    if (::stat(name.constData(), &after) != 0) return false;
    if (after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
        after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace lullet::test

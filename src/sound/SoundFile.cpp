#include "sound/SoundFile.h"

#include "base/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lullet {

namespace {

SoundFile failed(SoundProblem p) {
  SoundFile file;
  file.check.problem = p;
  return file;
}

// Reads up to `limit` bytes, or to the end of the file; false when reading fails.
bool readUpTo(int fd, qint64 limit, QByteArray& bytes) {
  constexpr qint64 kStep = qint64{64} * 1024;
  while (bytes.size() < limit) {
    const qsizetype at = bytes.size();
    const qint64 want = std::min(kStep, limit - at);
    bytes.resize(at + want);
    const ssize_t got = ::read(fd, bytes.data() + at, static_cast<size_t>(want));
    if (got < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (got < 0) return false;
    bytes.resize(at + got);
    if (got == 0) break;
  }
  return true;
}

}  // namespace

SoundFile ReadSoundFile(const QString& path, qint64 maxBytes) {
  // Opened without waiting, and looked at through the open descriptor: a pipe or a device opens
  // at once and is refused before anything is read from it, also when it took the place of a
  // regular file a moment ago.
  const QByteArray name = QFile::encodeName(path);
  const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    return failed(errno == ENOENT || errno == ENOTDIR ? SoundProblem::Missing
                                                      : SoundProblem::Unreadable);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failed(SoundProblem::Unreadable);
  if (S_ISDIR(info.st_mode)) return failed(SoundProblem::Folder);
  if (!S_ISREG(info.st_mode)) return failed(SoundProblem::Unreadable);
  if (info.st_size > maxBytes) return failed(SoundProblem::TooLarge);

  // One byte over the limit tells a file that grew since it was looked at.
  SoundFile sound;
  sound.bytes.reserve(static_cast<qsizetype>(std::min<qint64>(info.st_size, maxBytes) + 1));
  if (!readUpTo(fd.get(), maxBytes + 1, sound.bytes)) return failed(SoundProblem::Unreadable);
  if (sound.bytes.size() > maxBytes) return failed(SoundProblem::TooLarge);
  sound.check = CheckWav(sound.bytes);
  if (!sound.check.ok()) sound.bytes.clear();
  return sound;
}

}  // namespace lullet

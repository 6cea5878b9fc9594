#include "settings/AtomicFileWriter.h"

#include "base/FileDescriptor.h"
#include "base/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace lullet {

// Out of line, so the interface's vtable has one home.
FileWriter::~FileWriter() = default;

namespace {

QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

RuntimeError saveError(int error, const QString& path, const QString& folder) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return RuntimeError(err::DiskFull,
                          QStringLiteral("The disk is full: the settings could not be "
                                         "saved to %1.")
                              .arg(path));
    case EACCES:
    case EPERM:
    case EROFS:
      return RuntimeError(err::PermissionDenied,
                          QStringLiteral("The folder %1 is not writable: the settings could not be "
                                         "saved.")
                              .arg(folder));
    case ENOENT:
    case ENOTDIR:
      return RuntimeError(err::PathNotFound,
                          QStringLiteral("The folder %1 does not exist: the settings could not be "
                                         "saved.")
                              .arg(folder));
    default:
      return RuntimeError(err::PathFileAccess,
                          QStringLiteral("The settings could not be saved to %1: %2.")
                              .arg(path, QString::fromLocal8Bit(std::strerror(error))));
  }
}

// The temporary file: closed and removed on every way out, unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(QByteArray name_template) : name_(std::move(name_template)) {
    fd_ = ::mkstemp(name_.data());
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !renamed_) ::unlink(name_.constData());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const char* name() const { return name_.constData(); }

  // Returns errno on failure, 0 on success; the descriptor is gone either way.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    // Linux releases the descriptor even when close() is interrupted, and the data was already
    // flushed by fsync(), so EINTR is not a failure here.
    return (result == 0 || errno == EINTR) ? 0 : errno;
  }
  void markRenamed() { renamed_ = true; }

 private:
  QByteArray name_;
  int fd_ = -1;
  bool created_ = false;
  bool renamed_ = false;
};

// Returns errno on failure, 0 once every byte is written.
int writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A regular file only writes nothing when there is no room for anything.
    if (written == 0) return ENOSPC;
    data += written;
    left -= written;
  }
  return 0;
}

// Makes the rename itself durable. The new file is already in place when this runs, so a folder
// that cannot be synced (some file systems refuse) is not reported as a failed save.
void syncFolder(const QString& folder) {
  const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Whether `name` is "<target>.XXXXXX", the name mkstemp() gives a temporary file of ours: six
// ASCII letters or digits after a dot. Checked by hand: a regular expression here would keep the
// whole regex engine resident after the first save.
bool isTemporaryOf(const QString& name, const QString& target) {
  if (name.size() != target.size() + 7 || !name.startsWith(target) || name[target.size()] != u'.')
    return false;
  for (qsizetype i = target.size() + 1; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
      return false;
  }
  return true;
}

// A save that was killed half-way leaves its temporary file ("Options.dat.Ab12Cd") behind; the
// settings file itself is whole. Such leftovers are removed after the next good save. Only files
// older than an hour go, so another program's save that is still running is never touched.
void removeStaleTemporaries(const QString& path) {
  const QFileInfo target(path);
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
  const QFileInfoList candidates =
      QDir(target.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& file : candidates) {
    if (file.isSymLink() || !isTemporaryOf(file.fileName(), target.fileName())) continue;
    if (file.lastModified() < before) QFile::remove(file.absoluteFilePath());
  }
}

}  // namespace

void AtomicFileWriter::writeFile(const QString& path, const QByteArray& bytes) {
  const QString folder = folderOf(path);
  TempFile temp(QFile::encodeName(path + QStringLiteral(".XXXXXX")));
  if (temp.fd() < 0) throw saveError(errno, path, folder);

  // mkstemp() creates the file readable and writable by its owner only (0600), whatever the
  // umask, and that is what the saved file keeps: it holds the password's hash, which no other
  // user of the machine is to read. It is never widened, not even for a moment.
  int error = writeAll(temp.fd(), bytes);
  if (error == 0 && ::fsync(temp.fd()) != 0) error = errno;
  if (error == 0) error = temp.close();
  if (error == 0 && ::rename(temp.name(), QFile::encodeName(path).constData()) != 0) error = errno;
  if (error != 0) throw saveError(error, path, folder);
  temp.markRenamed();

  syncFolder(folder);
  removeStaleTemporaries(path);
}

}  // namespace lullet

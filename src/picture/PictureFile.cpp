#include "picture/PictureFile.h"

#include <QFile>
#include <QIODevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace lullet {

namespace {

PictureFile::Identity identityOf(const struct stat& st) {
  PictureFile::Identity id;
  id.device = static_cast<quint64>(st.st_dev);
  id.inode = static_cast<quint64>(st.st_ino);
  id.size = static_cast<qint64>(st.st_size);
  id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.changedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
}

// Reads with pread at the device's own position, so readers of one descriptor never disturb each
// other. Unbuffered: every read goes to the file at pos(), and nothing is read ahead.
class DescriptorReader final : public QIODevice {
 public:
  DescriptorReader(int fd, qint64 size) : fd_(fd), size_(size) {}

  qint64 size() const override { return size_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 at = pos();
    if (at >= size_) return 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, data, static_cast<size_t>(maxSize), static_cast<off_t>(at));
      if (n >= 0) return n;
      if (errno != EINTR) return -1;
    }
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  int fd_;
  qint64 size_;
};

}  // namespace

std::shared_ptr<const PictureFile> PictureFile::open(const QString& path, Failure* failure) {
  *failure = Failure::NotReadable;
  const QByteArray name = QFile::encodeName(path);
  // A first look refuses what is not a regular file before opening it: opening some devices
  // does something. The descriptor is what is checked and read, whatever happens here meanwhile.
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) *failure = Failure::Missing;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) return nullptr;
  // Without O_NONBLOCK a named pipe swapped in since would wait here for a writer.
  FileDescriptor fd;
  do {
    fd = FileDescriptor(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  } while (fd.get() < 0 && errno == EINTR);
  if (fd.get() < 0) {
    if (errno == ENOENT) *failure = Failure::Missing;
    return nullptr;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // Reads of a regular file never wait on a writer; blocking reads are the plain kind.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) return nullptr;
  *failure = Failure::None;
  return std::shared_ptr<const PictureFile>(new PictureFile(std::move(fd), identityOf(st)));
}

std::unique_ptr<QIODevice> PictureFile::reader() const {
  auto device = std::make_unique<DescriptorReader>(fd_.get(), identity_.size);
  device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  return device;
}

QByteArray PictureFile::readAll() const {
  if (identity_.size <= 0) return QByteArray();
  QByteArray bytes(static_cast<qsizetype>(identity_.size), Qt::Uninitialized);
  const std::unique_ptr<QIODevice> device = reader();
  qint64 done = 0;
  while (done < identity_.size) {
    const qint64 n = device->read(bytes.data() + done, identity_.size - done);
    if (n <= 0) return QByteArray();
    done += n;
  }
  return bytes;
}

}  // namespace lullet

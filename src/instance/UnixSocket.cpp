/*
 * Turns a socket name into a Unix address and wraps opening, sending and closing for both ends of
 * the instance channel.
 */
#include "instance/UnixSocket.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace lullet {

QString unixSocketPath(const QString& name) {
  return name.startsWith(QLatin1Char('/')) ? name : QDir(QDir::tempPath()).filePath(name);
}

bool unixSocketAddress(const QString& name, sockaddr_un& address) {
  const QByteArray path = QFile::encodeName(unixSocketPath(name));
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The zero fill above supplies the terminator, so of Linux's 108 bytes a path may take 107.
  if (path.isEmpty() || path.size() >= static_cast<qsizetype>(sizeof address.sun_path) ||
      path.contains('\0'))
    return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

int openUnixSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

bool sendWithoutWaiting(int fd, const QByteArray& bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // A full send buffer (EAGAIN) fails too, perhaps with part of the bytes already sent.
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

void closeSocket(int fd) {
  // Skipping -1 lets Request's destructor call this again after finish().
  if (fd >= 0) ::close(fd);
}

}  // namespace lullet

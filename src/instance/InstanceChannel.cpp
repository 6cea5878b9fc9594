#include "instance/InstanceChannel.h"

#include "instance/UnixSocket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lullet {

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
// The longest line either end reads, its newline included; more without one is not a request.
constexpr qsizetype kMaxLine = 64;
// After running out of file descriptors, accepting is tried again this much later rather than
// in a loop that keeps the program busy.
constexpr int kAcceptRetryMs = 1000;

// One accepted connection: reads what has come, answers a whole request line, then closes. It
// never waits on the socket, and it closes a connection that stays silent too long.
class Request : public QObject {
 public:
  Request(int fd, const std::function<void()>& showRequested, int silenceLimitMs, QObject* parent)
      : QObject(parent),
        fd_(fd),
        showRequested_(showRequested),
        notifier_(fd, QSocketNotifier::Read, this) {
    connect(&notifier_, &QSocketNotifier::activated, this, &Request::readAvailable);
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, &Request::finish);
    silence_.start(silenceLimitMs);
  }
  ~Request() override { closeSocket(fd_); }

 private:
  void readAvailable() {
    char bytes[kMaxLine];
    const ssize_t n = ::recv(fd_, bytes, static_cast<size_t>(kMaxLine - line_.size()), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) return finish();  // gone, or failed, before a whole line
    line_.append(bytes, n);
    const qsizetype end = line_.indexOf('\n');
    if (end < 0) {
      if (line_.size() >= kMaxLine) finish();
      return;
    }
    // Nothing of this connection may run while the window is being shown.
    notifier_.setEnabled(false);
    silence_.stop();
    if (line_.left(end + 1) == kShowRequest) {
      showRequested_();
      sendWithoutWaiting(fd_, kShownAnswer);
    }
    finish();
  }

  void finish() {
    notifier_.setEnabled(false);
    silence_.stop();
    closeSocket(fd_);
    fd_ = -1;
    deleteLater();
  }

  int fd_;
  const std::function<void()>& showRequested_;
  QSocketNotifier notifier_;
  QTimer silence_;
  QByteArray line_;
};

// Waits up to the time left for `events` on `fd`; false when the time ran out or poll failed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd watched{fd, events, 0};
    const qint64 left = deadline.remainingTime();  // -1: no limit
    if (left == 0) return false;
    const int n = ::poll(&watched, 1, static_cast<int>(qMin<qint64>(left, INT_MAX)));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

// Connects before the deadline; a holder whose queue of connections is full is asked again
// shortly, as long as there is time.
bool connectBefore(int fd, const sockaddr_un& address, const QDeadlineTimer& deadline) {
  for (;;) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      return true;
    if (errno == EAGAIN) {
      if (deadline.hasExpired()) return false;
      ::poll(nullptr, 0, static_cast<int>(qBound(qint64{1}, deadline.remainingTime(), qint64{20})));
      continue;
    }
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!waitFor(fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
}

// Reads one line of at most kMaxLine bytes before the deadline; empty when none came whole.
QByteArray readLineBefore(int fd, const QDeadlineTimer& deadline) {
  QByteArray line;
  while (!line.contains('\n') && line.size() < kMaxLine) {
    if (!waitFor(fd, POLLIN, deadline)) return {};
    char bytes[kMaxLine];
    const ssize_t n = ::recv(fd, bytes, static_cast<size_t>(kMaxLine - line.size()), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return {};
    line.append(bytes, n);
  }
  const qsizetype end = line.indexOf('\n');
  return end < 0 ? QByteArray() : line.left(end + 1);
}

// Whether the program at the other end runs as this user. Another user who got a socket of
// that name first (a folder shared by mistake) could otherwise answer for the user's program
// and make every start of theirs end at once.
bool peerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

}  // namespace

InstanceListener::InstanceListener(std::function<void()> showRequested, QObject* parent)
    : QObject(parent), showRequested_(std::move(showRequested)) {}

InstanceListener::~InstanceListener() {
  if (fd_ < 0) return;
  delete notifier_;
  closeSocket(fd_);
  // As QLocalServer did: the file goes with the listener, so a later start finds nobody at once.
  ::unlink(QFile::encodeName(path_).constData());
}

bool InstanceListener::listen(const QString& socketName) {
  sockaddr_un address{};
  if (fd_ >= 0 || !unixSocketAddress(socketName, address)) return false;
  const int fd = openUnixSocket();
  if (fd < 0) return false;
  ::unlink(address.sun_path);
  // The socket file is made for this user alone from the start: no moment in which another
  // could connect. The mask is the process's, but this runs once at start-up.
  const mode_t mask = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound || ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    if (bound) ::unlink(address.sun_path);
    closeSocket(fd);
    return false;
  }
  fd_ = fd;
  path_ = QFile::decodeName(address.sun_path);
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &InstanceListener::acceptWaiting);
  return true;
}

void InstanceListener::acceptWaiting() {
  for (;;) {
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client >= 0) {
      new Request(client, showRequested_, silenceLimitMs_, this);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      notifier_->setEnabled(false);
      QTimer::singleShot(kAcceptRetryMs, notifier_, [n = notifier_] { n->setEnabled(true); });
    }
    return;  // EAGAIN: every waiting connection has been taken
  }
}

bool askRunningProgramToShow(const QString& socketName, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  sockaddr_un address{};
  if (!unixSocketAddress(socketName, address)) return false;
  const int fd = openUnixSocket();
  if (fd < 0) return false;
  const bool shown = connectBefore(fd, address, deadline) && peerIsThisUser(fd) &&
                     sendWithoutWaiting(fd, kShowRequest) &&
                     readLineBefore(fd, deadline) == kShownAnswer;
  closeSocket(fd);
  return shown;
}

}  // namespace lullet

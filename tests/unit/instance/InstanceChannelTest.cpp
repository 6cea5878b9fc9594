// A later start asks the running program to show its settings window and hears back; nobody
// listening, a holder that does not answer and a socket a killed program left are all handled,
// and no connection, however it behaves, stops the running program from answering the next.
#include "instance/InstanceChannel.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using lullet::askRunningProgramToShow;
using lullet::InstanceListener;

namespace {

// Asks from another thread while this one runs the event loop, as a second process would.
std::future<bool> askAside(const QString& name, int timeoutMs) {
  return std::async(std::launch::async,
                    [name, timeoutMs] { return askRunningProgramToShow(name, timeoutMs); });
}

bool ready(const std::future<bool>& answer) {
  return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

sockaddr_un addressOf(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  if (name.size() < static_cast<qsizetype>(sizeof address.sun_path))
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  return address;
}

// A plain socket of the test's own, closed with the test.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A socket file with nobody behind it, as a program killed with kill -9 leaves it.
bool leaveDeadSocket(const QString& path) {
  const Fd s(::socket(AF_UNIX, SOCK_STREAM, 0));
  const sockaddr_un address = addressOf(path);
  return ::bind(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
         QFileInfo(path).exists();
}

// Listens on `path` and never accepts: connections wait in its queue of `backlog`.
int listenWithoutAccepting(const QString& path, int backlog) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = addressOf(path);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int connectTo(const QString& path, int flags = 0) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | flags, 0);
  const sockaddr_un address = addressOf(path);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

const QByteArray kNoConnection = QByteArrayLiteral("<no connection>");
const QByteArray kStillOpen = QByteArrayLiteral("<still open>");

// Reads until the other end closes; kStillOpen when it has not within a generous 10 s.
QByteArray readToEnd(int fd) {
  QByteArray got;
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    if (::poll(&watched, 1, 10000) <= 0) return got + kStillOpen;
    char bytes[256];
    const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
    if (n <= 0) return got;  // closed, or reset because it left bytes of ours unread
    got.append(bytes, n);
  }
}

// Sends `request` the way a stranger might, and what comes back until the listener closes.
std::future<QByteArray> sendAside(const QString& path, const QByteArray& request, bool endWrite) {
  return std::async(std::launch::async, [path, request, endWrite] {
    const Fd s(connectTo(path));
    if (s.fd < 0) return kNoConnection;
    if (::send(s.fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) !=
        request.size())
      return kNoConnection;
    if (endWrite) ::shutdown(s.fd, SHUT_WR);
    return readToEnd(s.fd);
  });
}

}  // namespace

class InstanceChannelTest : public QObject {
  Q_OBJECT

  std::unique_ptr<lullet::test::TempAppFolder> folder;
  QString socketName() const { return folder->filePath(QStringLiteral("lullet.socket")); }

  // A second start, asking as the program does, is answered.
  void aRealAskIsAnswered(const int& shown, int shownBefore) {
    std::future<bool> answer = askAside(socketName(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(answer), 10000);
    QVERIFY(answer.get());
    QCOMPARE(shown, shownBefore + 1);
  }

 private slots:
  void init() { folder = std::make_unique<lullet::test::TempAppFolder>(); }

  void theRunningProgramShowsItsWindowAndSaysSo() {
    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    QVERIFY(listener.listen(socketName()));
    for (int round = 1; round <= 2; ++round) {
      std::future<bool> answer = askAside(socketName(), 5000);
      QTRY_VERIFY(ready(answer));
      QVERIFY(answer.get());
      QCOMPARE(shown, round);
    }
  }

  void nobodyListeningIsANoAtOnce() {
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!askRunningProgramToShow(socketName(), 5000));
    QVERIFY(clock.elapsed() < 4000);
  }

  void aHolderThatDoesNotAnswerIsANoWithinTheTime_data() {
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<int>("backlog");
    QTest::newRow("accepts, never answers") << true << 8;
    QTest::newRow("never accepts") << false << 8;
    QTest::newRow("its queue is full") << false << 0;
  }
  void aHolderThatDoesNotAnswerIsANoWithinTheTime() {
    QFETCH(bool, accepts);
    QFETCH(int, backlog);
    const Fd silent(listenWithoutAccepting(socketName(), backlog));
    QVERIFY(silent.fd >= 0);
    Fd queued;
    if (backlog == 0) {
      queued.fd = connectTo(socketName());
      QVERIFY(queued.fd >= 0);
      const Fd refused(connectTo(socketName(), SOCK_NONBLOCK));
      QCOMPARE(refused.fd, -1);
      QCOMPARE(errno, EAGAIN);
    }
    std::future<bool> answer = askAside(socketName(), 300);
    Fd accepted;
    if (accepts) {
      pollfd watched{silent.fd, POLLIN, 0};
      QCOMPARE(::poll(&watched, 1, 5000), 1);
      accepted.fd = ::accept(silent.fd, nullptr, nullptr);
      QVERIFY(accepted.fd >= 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ready(answer), 5000);
    QVERIFY(!answer.get());
  }

  void aSocketLeftByAKilledProgramIsTakenOver() {
    QVERIFY(leaveDeadSocket(socketName()));
    QVERIFY(!askRunningProgramToShow(socketName(), 500));

    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    QVERIFY(listener.listen(socketName()));
    std::future<bool> answer = askAside(socketName(), 5000);
    QTRY_VERIFY(ready(answer));
    QVERIFY(answer.get());
    QCOMPARE(shown, 1);
  }

  void anythingButTheRequestShowsNothing_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("endWrite");
    QTest::newRow("another word") << QByteArray("hide\n") << false;
    QTest::newRow("a longer word") << QByteArray("shows\n") << false;
    QTest::newRow("a carriage return") << QByteArray("show\r\n") << false;
    QTest::newRow("no newline, then the end") << QByteArray("show") << true;
    QTest::newRow("64 bytes without a newline") << QByteArray(64, 'x') << false;
    QTest::newRow("far more without a newline") << QByteArray(4000, 'x') << false;
    QTest::newRow("the request after the limit") << QByteArray(64, 'x') + "show\n" << false;
  }
  void anythingButTheRequestShowsNothing() {
    QFETCH(QByteArray, request);
    QFETCH(bool, endWrite);
    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    listener.setSilenceLimit(60000);  // the listener, not its patience, must end these
    QVERIFY(listener.listen(socketName()));
    std::future<QByteArray> reply = sendAside(socketName(), request, endWrite);
    QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                             15000);
    QCOMPARE(reply.get(), QByteArray());
    QCOMPARE(shown, 0);
    aRealAskIsAnswered(shown, 0);
  }

  void aClientThatSaysNothingDoesNotHoldUpTheNext() {
    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    listener.setSilenceLimit(60000);
    QVERIFY(listener.listen(socketName()));
    const Fd mute(connectTo(socketName()));
    QVERIFY(mute.fd >= 0);
    aRealAskIsAnswered(shown, 0);
  }

  void aClientThatSaysNothingIsClosedInTheEnd() {
    InstanceListener listener([] {});
    listener.setSilenceLimit(100);
    QVERIFY(listener.listen(socketName()));
    std::future<QByteArray> reply = sendAside(socketName(), QByteArray(), false);
    QTRY_VERIFY_WITH_TIMEOUT(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                             15000);
    QCOMPARE(reply.get(), QByteArray());
  }

  // sun_path holds 108 bytes with the terminating zero; a longer path must not be cut into a
  // different one.
  // Another local user listening where the start asks, and saying "shown", must not make the
  // start end: only an answer from a program of the same user counts.
  void anAnswerFromAnotherUserCountsForNothing() {
    if (::geteuid() != 0) QSKIP("needs root to answer as another user");
    const QString shared = folder->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder->path()).constData(), 0755), 0);
    const QString path = shared + QStringLiteral("/lullet.socket");
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      if (::setresgid(12345, 12345, 12345) != 0 || ::setresuid(12345, 12345, 12345) != 0)
        ::_exit(1);
      const int server = listenWithoutAccepting(path, 4);
      if (server < 0 || ::chmod(QFile::encodeName(path).constData(), 0777) != 0) ::_exit(1);
      if (::write(ready[1], "y", 1) != 1) ::_exit(1);
      const int client = ::accept(server, nullptr, nullptr);
      char request[64];
      if (client < 0 || ::recv(client, request, sizeof request, 0) <= 0) ::_exit(1);
      ::send(client, "shown\n", 6, MSG_NOSIGNAL);
      ::close(client);
      ::_exit(0);
    }
    ::close(ready[1]);
    char got = 'n';
    const bool listening = ::read(ready[0], &got, 1) == 1 && got == 'y';
    ::close(ready[0]);
    const bool shown = listening && askRunningProgramToShow(path, 3000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    QVERIFY(listening);
    QVERIFY(!shown);
  }

  void aPathLongerThanASocketCanHaveIsRefused_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fits");
    QTest::newRow("107 bytes") << 107 << true;
    QTest::newRow("108 bytes") << 108 << false;
    QTest::newRow("200 bytes") << 200 << false;
  }
  void aPathLongerThanASocketCanHaveIsRefused() {
    QFETCH(int, length);
    QFETCH(bool, fits);
    const int nameLength = length - static_cast<int>(folder->path().size()) - 1;
    QVERIFY2(nameLength > 0 && nameLength < 255, "the temporary folder's path is too long");
    const QString path = folder->filePath(QString(nameLength, 's'));
    QCOMPARE(QFile::encodeName(path).size(), length);

    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    QCOMPARE(listener.listen(path), fits);
    std::future<bool> answer = askAside(path, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(ready(answer), 10000);
    QCOMPARE(answer.get(), fits);
    QCOMPARE(shown, fits ? 1 : 0);
    if (!fits) QCOMPARE(folder->entries(), QStringList());
  }

  void theSocketIsTheUsersAlone() {
    const mode_t before = ::umask(0);  // however loose the program's mask
    InstanceListener listener([] {});
    const bool listening = listener.listen(socketName());
    const mode_t after = ::umask(before);
    QVERIFY(listening);
    QCOMPARE(after, mode_t(0));  // and the program's mask is left as it was
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(socketName()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
  }

  void aBareNameIsASocketInTheTemporaryFolder() {
    const QString bare = QFileInfo(folder->path()).fileName() + QStringLiteral(".socket");
    const QString path = QDir(QDir::tempPath()).filePath(bare);
    {
      int shown = 0;
      InstanceListener listener([&] { ++shown; });
      QVERIFY(listener.listen(bare));
      QVERIFY(QFileInfo(path).exists());
      std::future<bool> answer = askAside(bare, 5000);
      QTRY_VERIFY(ready(answer));
      QVERIFY(answer.get());
      QCOMPARE(shown, 1);
    }
    // The socket goes with the listener.
    QVERIFY(!QFileInfo(path).exists());
    QVERIFY(!askRunningProgramToShow(bare, 500));
  }
};

QTEST_GUILESS_MAIN(InstanceChannelTest)
#include "InstanceChannelTest.moc"

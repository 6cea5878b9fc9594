// A later start asks the running program to show its settings window and hears back; nobody
// listening, a holder that does not answer and a socket a killed program left are all handled.
#include "platform/InstanceChannel.h"
#include "support/TempAppFolder.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtTest>

#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using lullet::askRunningProgramToShow;
using lullet::InstanceListener;

namespace {

// Asks from another thread while this one runs the event loop, as a second process would.
std::future<bool> askAside(const QString& name, int timeoutMs) {
  // The async launch policy forces a real second thread; a deferred call would run inside get() on
  // this thread and block the event loop the listener needs. Name and timeout are captured by
  // value, as the lambda runs beside its caller.
  return std::async(std::launch::async,
                    [name, timeoutMs] { return askRunningProgramToShow(name, timeoutMs); });
}

// A socket file with nobody behind it, as a program killed with kill -9 leaves it.
bool leaveDeadSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  // The name must leave room for the closing null, which the zeroed struct supplies: in a sun_path
  // of 108 bytes, a name of 107 still fits.
  if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
  // Binding creates the socket file, and closing the descriptor does not remove it. What stays is
  // a path that exists and that nobody accepts on.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound && QFileInfo(path).exists();
}

bool ready(const std::future<bool>& answer) {
  // A wait of zero only polls, so QTRY_VERIFY can keep running events between looks.
  return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

class InstanceChannelTest : public QObject {
  Q_OBJECT

  std::unique_ptr<lullet::test::TempAppFolder> folder;
  QString socketName() const { return folder->filePath(QStringLiteral("lullet.socket")); }

 private slots:
  // A new folder for each test, so no socket file is carried over from the one before.
  void init() { folder = std::make_unique<lullet::test::TempAppFolder>(); }

  void theRunningProgramShowsItsWindowAndSaysSo() {
    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    QVERIFY(listener.listen(socketName()));
    // The second round shows that the listener goes on serving after its first answer.
    for (int round = 1; round <= 2; ++round) {
      std::future<bool> answer = askAside(socketName(), 5000);
      // The answer must be ready before get() is called: a blocking get() would stop this thread's
      // event loop, and the listener could not reply.
      QTRY_VERIFY(ready(answer));
      QVERIFY(answer.get());
      QCOMPARE(shown, round);
    }
  }

  void nobodyListeningIsANoAtOnce() {
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!askRunningProgramToShow(socketName(), 5000));
    // Well under the 5000 ms allowed, so the no came from the failed connection and not from the
    // timeout running out.
    QVERIFY(clock.elapsed() < 4000);
  }

  void aHolderThatDoesNotAnswerIsANoWithinTheTime() {
    QLocalServer silent;  // accepts, never answers
    QVERIFY(silent.listen(socketName()));
    std::future<bool> answer = askAside(socketName(), 300);
    QTRY_VERIFY_WITH_TIMEOUT(ready(answer), 3000);
    QVERIFY(!answer.get());
  }

  void aSocketLeftByAKilledProgramIsTakenOver() {
    QVERIFY(leaveDeadSocket(socketName()));
    QVERIFY(!askRunningProgramToShow(socketName(), 500));

    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    // A plain bind to a path that already exists fails, so listening here works only if the dead
    // file is cleared first.
    QVERIFY(listener.listen(socketName()));
    std::future<bool> answer = askAside(socketName(), 5000);
    QTRY_VERIFY(ready(answer));
    QVERIFY(answer.get());
    QCOMPARE(shown, 1);
  }

  void anythingButTheRequestShowsNothing() {
    int shown = 0;
    InstanceListener listener([&] { ++shown; });
    QVERIFY(listener.listen(socketName()));
    // The name is worked out here, before the thread starts, so the thread never touches the
    // fixture's folder.
    std::future<QByteArray> reply = std::async(std::launch::async, [name = socketName()] {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (!socket.waitForConnected(2000)) return QByteArray("no connection");
      socket.write("hide\n");
      socket.flush();
      socket.waitForDisconnected(2000);
      return socket.readAll();
    });
    QTRY_VERIFY(reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    // An empty reply also rules out a failed connection, which would have returned its own text.
    QCOMPARE(reply.get(), QByteArray());
    QCOMPARE(shown, 0);
  }
};

QTEST_GUILESS_MAIN(InstanceChannelTest)
#include "InstanceChannelTest.moc"

/*
 * Carries one short exchange over a local socket: the listener runs a callback when the request
 * line arrives and then answers, while the asker blocks until it has that answer or its time is
 * up.
 */
#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

namespace lullet {

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
constexpr qint64 kMaxLine = 64;
}  // namespace

InstanceListener::InstanceListener(std::function<void()> showRequested, QObject* parent)
    : QObject(parent), showRequested_(std::move(showRequested)), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceListener::answer);
}

bool InstanceListener::listen(const QString& socketName) {
  QLocalServer::removeServer(socketName);
  return server_->listen(socketName);
}

void InstanceListener::answer() {
  while (QLocalSocket* client = server_->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client] {
      // A request may arrive in pieces, so reading waits for a whole line or for 64 bytes; that
      // bound ends the wait for a client that sends no newline.
      if (!client->canReadLine() && client->bytesAvailable() < kMaxLine) return;
      const QByteArray request = client->readLine(kMaxLine);
      if (request == kShowRequest) {
        showRequested_();
        client->write(kShownAnswer);
        client->flush();
      }
      client->disconnectFromServer();
    });
  }
}

bool askRunningProgramToShow(const QString& socketName, int timeoutMs) {
  // One deadline covers both connecting and waiting for the answer: of 1000 ms, a connect that
  // takes 300 leaves 700 for the reply.
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(socketName);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
  socket.write(kShowRequest);
  socket.flush();
  while (!socket.canReadLine()) {
    if (deadline.hasExpired() ||
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return false;
  }
  return socket.readLine(kMaxLine) == kShownAnswer;
}

}  // namespace lullet

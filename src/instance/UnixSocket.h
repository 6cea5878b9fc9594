#pragma once

#include <QByteArray>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>

namespace lullet {

// The file a local socket name stands for: an absolute path as it is, anything else in
// QDir::tempPath(), where QLocalServer used to put a bare name.
QString unixSocketPath(const QString& name);

// Fills `address` for `name`. False when its path does not fit sun_path with the terminating
// zero: a cut path would be another socket.
bool unixSocketAddress(const QString& name, sockaddr_un& address);

// A stream socket that is not inherited by programs started from this one and never blocks;
// -1 on failure.
int openUnixSocket();

// Sends `bytes` without waiting and without SIGPIPE when the other end has gone; true once all
// of them are on their way.
bool sendWithoutWaiting(int fd, const QByteArray& bytes);

// Closes `fd` once; on Linux a close interrupted by a signal has closed it all the same.
void closeSocket(int fd);

}  // namespace lullet

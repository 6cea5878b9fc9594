#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace lullet {

// The running program's end of the line between starts from one folder: a later start asks it
// to show its settings window, and it answers once that has been done. A plain Unix socket
// watched by the event loop, so that the program needs no network library for it.
class InstanceListener : public QObject {
  Q_OBJECT

 public:
  explicit InstanceListener(std::function<void()> showRequested, QObject* parent = nullptr);
  ~InstanceListener() override;

  // Listens on `socketName`, a path (a bare name means a file in QDir::tempPath()) that only
  // this user may connect to. A socket file there is one a killed program left, which only the
  // holder of the lock may clear; so only the holder calls this. False when it can't listen,
  // also when the path is too long for a Unix socket.
  bool listen(const QString& socketName);

  // How long a connection may stay without sending its request before it is closed; 2 s unless
  // set. Only affects connections accepted afterwards.
  void setSilenceLimit(int ms) { silenceLimitMs_ = ms; }

 private:
  void acceptWaiting();

  std::function<void()> showRequested_;
  int fd_ = -1;
  QString path_;
  QSocketNotifier* notifier_ = nullptr;
  int silenceLimitMs_ = 2000;
};

// A later start's end: asks the program listening on `socketName` to show its settings window.
// True once it has acknowledged within `timeoutMs`; false when nobody listens or nobody answers
// in that time, and at once when the name is not a path a Unix socket can have or the listener
// is another user's.
bool askRunningProgramToShow(const QString& socketName, int timeoutMs);

}  // namespace lullet

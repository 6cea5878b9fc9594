#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace lullet {

// The running program's end of the line between starts from one folder: a later start asks it
// to show its settings window, and it answers once that has been done.
class InstanceListener : public QObject {
  Q_OBJECT

 public:
  explicit InstanceListener(std::function<void()> showRequested, QObject* parent = nullptr);

  // Listens on `socketName`. A socket file there is one a killed program left, which only the
  // holder of the lock may clear; so only the holder calls this. False when it can't listen.
  bool listen(const QString& socketName);

 private:
  void answer();

  std::function<void()> showRequested_;
  QLocalServer* server_ = nullptr;
};

// A later start's end: asks the program listening on `socketName` to show its settings window.
// True once it has acknowledged within `timeoutMs`; false when nobody listens or nobody answers.
bool askRunningProgramToShow(const QString& socketName, int timeoutMs);

}  // namespace lullet

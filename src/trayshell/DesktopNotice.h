#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace lullet {

// One notice at a time through the desktop's notification service, org.freedesktop.Notifications
// on the session bus. Calls go out without waiting for the service; where none answers, the
// `unavailable` function given to show runs instead, so that the notice can be shown another way.
class DesktopNotice : public QObject {
  Q_OBJECT

 public:
  // `appName` and `desktopEntry` name the program to the service.
  DesktopNotice(QString appName, QString desktopEntry, QObject* parent = nullptr);
  ~DesktopNotice() override;

  // Replaces the notice shown, if any.
  void show(const QString& summary, const QString& body, std::function<void()> unavailable);
  // Takes the notice back, also one whose Notify has not been answered yet.
  void withdraw();

 private:
  void close(quint32 id);

  QString appName_;
  QString desktopEntry_;
  quint32 id_ = 0;  // the service's id of the notice shown; 0: none
  // Counts shows and withdrawals, so that an answer to an older Notify is known as stale.
  quint64 generation_ = 0;
};

}  // namespace lullet

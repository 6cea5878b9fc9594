#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace lullet::test {

// A D-Bus daemon of the test's own on a socket in a folder of its own: what the test puts on it
// reaches nothing of the user's session, and nothing gets activated on it. Ended with the object.
class PrivateBus {
 public:
  PrivateBus() {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!dir_.isValid() || !file.open(QIODevice::WriteOnly)) return;
    // An ordinary session bus's policy, eavesdropping allowed: without it QtDBus never finishes
    // connecting. No <servicedir>: nothing is activated behind the test's back.
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC"
                   " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                   "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/>"
                   "</policy></busconfig>")
                   .arg(dir_.filePath(QStringLiteral("bus")))
                   .toUtf8());
    file.close();
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile"), QStringLiteral("--nosyslog"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(10000)) return;
    // The daemon prints its address once it listens.
    while (daemon_.state() == QProcess::Running && !daemon_.canReadLine() &&
           daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) daemon_.kill();
    daemon_.waitForFinished();
  }

  // Empty when the daemon did not start (dbus-daemon comes with scripts/deps.sh test).
  QString address() const { return address_; }

 private:
  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/lullet-bus.XXXXXX")};
  QProcess daemon_;
  QString address_;
};

}  // namespace lullet::test

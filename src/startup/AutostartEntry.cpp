#include "startup/AutostartEntry.h"

#include "startup/XdgConfigHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace lullet {

namespace {

const QString kAppId = QStringLiteral("local.lullet.Lullet");

// The template the install fills in for share/applications, built into the program.
QString entryTemplate() {
  QFile file(QStringLiteral(":/lullet/autostart/local.lullet.Lullet.desktop.in"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString escapeBackslashes(QString value) { return value.replace(u'\\', QStringLiteral("\\\\")); }

}  // namespace

QString desktopEntryExec(const QString& program) {
  static const QRegularExpression ordinary(QStringLiteral("^[A-Za-z0-9_./+,:@=-]+$"));
  QString exec = program;
  if (!ordinary.match(program).hasMatch()) {
    QString quoted;
    for (const QChar c : program) {
      if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
      quoted += c;
    }
    exec = u'"' + quoted + u'"';
  }
  return escapeBackslashes(exec).replace(u'%', QStringLiteral("%%"));
}

AutostartEntry::AutostartEntry(QString folder, QString program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

QString AutostartEntry::defaultFolder() { return xdgConfigHome() + QStringLiteral("/autostart"); }

QString AutostartEntry::path() const { return folder_ + u'/' + kFileName; }

bool AutostartEntry::exists() const { return QFileInfo(path()).isFile(); }

QString AutostartEntry::text() const {
  return entryTemplate()
      .replace(QStringLiteral("@LULLET_APP_ID@"), kAppId)
      .replace(QStringLiteral("@LULLET_TRY_EXEC@"), escapeBackslashes(program_))
      .replace(QStringLiteral("@LULLET_EXEC@"), desktopEntryExec(program_));
}

QString AutostartEntry::write() const {
  const QString entry = text();
  if (entry.isEmpty()) return QStringLiteral("The program has no desktop entry to copy.");
  if (!QDir().mkpath(folder_)) return QStringLiteral("Could not make the folder %1.").arg(folder_);
  QSaveFile file(path());
  if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
    return QStringLiteral("Could not write %1: %2").arg(path(), file.errorString());
  return QString();
}

QString AutostartEntry::remove() const {
  const QFileInfo info(path());
  // Only the entry itself: a folder or anything else of that name is not the program's.
  if (!info.exists() && !info.isSymLink()) return QString();
  if (!info.isFile() && !info.isSymLink())
    return QStringLiteral("%1 is not a desktop entry; it is left as it is.").arg(path());
  QFile file(path());
  if (!file.remove())
    return QStringLiteral("Could not remove %1: %2").arg(path(), file.errorString());
  return QString();
}

}  // namespace lullet

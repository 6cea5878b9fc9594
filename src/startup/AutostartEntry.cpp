#include "startup/AutostartEntry.h"

#include "startup/XdgConfigHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace lullet {

namespace {

const QString kAppId = QStringLiteral("local.lullet.Lullet");

// The template the install fills in for share/applications, built into the program.
QString entryTemplate() {
  QFile file(QStringLiteral(":/lullet/autostart/local.lullet.Lullet.desktop.in"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// A string value as an entry's line holds it: a backslash doubled, and tab, newline and carriage
// return written as escapes, so that a name with a newline can't add a line of its own.
QString escapeString(const QString& value) {
  QString escaped;
  for (const QChar c : value) {
    switch (c.unicode()) {
      case u'\\':
        escaped += QStringLiteral("\\\\");
        break;
      case u'\n':
        escaped += QStringLiteral("\\n");
        break;
      case u'\t':
        escaped += QStringLiteral("\\t");
        break;
      case u'\r':
        escaped += QStringLiteral("\\r");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

QString unwritableProgramReason(const QString& program) {
  // A name that is not UTF-8 arrives with U+FFFD in place of its bytes.
  const bool notText = program.contains(QChar::ReplacementCharacter);
  const bool control = std::any_of(program.begin(), program.end(), [](QChar c) {
    return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f;
  });
  if (!notText && !control) return QString();
  return QStringLiteral(
             "Lullet can't start at login from %1: the name of its folder %2, which a desktop "
             "entry cannot hold. To have it start at login, rename the folder or move Lullet to "
             "another one.")
      .arg(program, notText ? QStringLiteral("is not valid UTF-8 text")
                            : QStringLiteral("has a control character"));
}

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
  // GLib looks for the program named first in Exec before it turns "%%" back into "%", and finds
  // none; so a path with "%" is handed to the shell, which GLib finds, as an argument, where "%%"
  // is read as the specification says. (Not env: it would take a path with "=" for a variable.)
  if (program.contains(u'%')) exec = QStringLiteral("sh -c \"exec \\\"\\$0\\\"\" ") + exec;
  return escapeString(exec).replace(u'%', QStringLiteral("%%"));
}

AutostartEntry::AutostartEntry(QString folder, QString program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

QString AutostartEntry::defaultFolder() { return xdgConfigHome() + QStringLiteral("/autostart"); }

QString AutostartEntry::path() const { return folder_ + u'/' + kFileName; }

bool AutostartEntry::exists() const { return QFileInfo(path()).isFile(); }

QString AutostartEntry::text() const {
  return entryTemplate()
      .replace(QStringLiteral("@LULLET_APP_ID@"), kAppId)
      .replace(QStringLiteral("@LULLET_TRY_EXEC@"), escapeString(program_))
      .replace(QStringLiteral("@LULLET_EXEC@"), desktopEntryExec(program_));
}

QString AutostartEntry::write() const {
  QString unwritable = unwritableProgramReason(program_);
  if (!unwritable.isEmpty()) return unwritable;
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

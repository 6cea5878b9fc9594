#pragma once

#include <QString>

namespace lullet {

// The program's entry in the XDG autostart folder, by which the desktop starts it at login: the
// installed desktop entry (share/applications/local.lullet.Lullet.desktop, which the user could
// also copy there by hand) naming the running program by its absolute path.
class AutostartEntry {
 public:
  static inline const QString kFileName = QStringLiteral("local.lullet.Lullet.desktop");

  // `folder` is the autostart folder; `program` the absolute path of the program to start.
  AutostartEntry(QString folder, QString program);

  // $XDG_CONFIG_HOME/autostart
  static QString defaultFolder();

  QString path() const;
  // Whether the entry is there, written by the program or by hand.
  bool exists() const;
  // The entry's text.
  QString text() const;

  // Writes the entry whole through a temporary file, making the folder if need be; empty on
  // success, otherwise what went wrong, also when no entry can name the program.
  QString write() const;
  // Removes the entry, and only it; empty on success or when it was not there.
  QString remove() const;

 private:
  QString folder_;
  QString program_;
};

// Why no desktop entry can name `program`, in words the user can act on; empty when one can. An
// entry is UTF-8 text, and of the control characters a value can only hold tab, newline and
// carriage return, so a path that is not UTF-8 (U+FFFD in place of its bytes) or has another
// control character can't be written.
QString unwritableProgramReason(const QString& program);

// The program's path as a desktop entry's Exec key holds it: as it is when it is all ordinary
// characters, otherwise in double quotes with ", `, $ and \ escaped; a path with % is started
// through sh, since GLib looks for the program before it reads %% as %. Then, as in every string
// value, each backslash doubled and tab, newline and carriage return escaped, and each % written
// twice since it starts a field code.
QString desktopEntryExec(const QString& program);

}  // namespace lullet

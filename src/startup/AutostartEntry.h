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
  // success, otherwise what went wrong.
  QString write() const;
  // Removes the entry, and only it; empty on success or when it was not there.
  QString remove() const;

 private:
  QString folder_;
  QString program_;
};

// The program's path as a desktop entry's Exec key holds it: as it is when it is all ordinary
// characters, otherwise in double quotes with ", `, $ and \ escaped; then, as in every string
// value, each backslash doubled, and each % written twice since it starts a field code.
QString desktopEntryExec(const QString& program);

}  // namespace lullet

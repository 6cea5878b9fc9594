#pragma once

#include <QString>

namespace lullet {

// The tray menu's remembered choice, whether to warn a minute before each rest, kept in a small
// key=value file of its own so that Options.dat keeps its four lines. Read once, at construction,
// and only its head; a file that is missing or can't be read means the default, off. Neither
// reading nor writing ever waits on a lock or a pipe: both run on the clock's thread.
class MenuChoices {
 public:
  explicit MenuChoices(QString path);

  // $XDG_CONFIG_HOME/lullet/lullet.conf
  static QString defaultPath();

  const QString& path() const { return path_; }
  bool warnBeforeRest() const { return warnBeforeRest_; }
  // Holds for this run in any case; false when the file could not be written.
  bool setWarnBeforeRest(bool warn);

 private:
  QString path_;
  bool warnBeforeRest_ = false;
};

}  // namespace lullet

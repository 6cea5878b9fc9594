#pragma once

#include <QString>

namespace lullet {

// The tray menu's remembered choices, whether to warn a minute before each rest and whether time
// away counts as a rest, kept in a small key=value file of their own so that Options.dat keeps
// its four lines. Read once, at construction, and only its head; a file that is missing or can't
// be read means the defaults, off. Neither reading nor writing ever waits on a lock or a pipe:
// both run on the clock's thread.
class MenuChoices {
 public:
  explicit MenuChoices(QString path);

  // $XDG_CONFIG_HOME/lullet/lullet.conf
  static QString defaultPath();

  const QString& path() const { return path_; }
  bool warnBeforeRest() const { return warnBeforeRest_; }
  // Holds for this run in any case; false when the file could not be written.
  bool setWarnBeforeRest(bool warn);
  bool countTimeAway() const { return countTimeAway_; }
  // As setWarnBeforeRest.
  bool setCountTimeAway(bool count);

 private:
  // Both choices, the file written whole.
  bool write() const;

  QString path_;
  bool warnBeforeRest_ = false;
  bool countTimeAway_ = false;
};

}  // namespace lullet

#pragma once

#include "base/Dialogs.h"

#include <QSet>
#include <QString>

#include <exception>
#include <utility>

namespace lullet {

// Catches the errors that no handler traps and tells the user about them in a message box, so a
// failing handler never ends the program. Only one such box is open at a time, and a message that
// was already shown in this run is not shown again (an error repeating at every timer tick would
// otherwise bury the desktop in boxes).
class ErrorReporter {
 public:
  explicit ErrorReporter(Dialogs& dialogs) : dialogs_(dialogs) {}

  // Runs an event handler; an error leaving it is reported and swallowed.
  template <typename Handler>
  void run(Handler&& handler) {
    try {
      std::forward<Handler>(handler)();
    } catch (...) {
      report(std::current_exception());
    }
  }

  // Reports the error held by `error`.
  void report(std::exception_ptr error);

  // The text of the box for an error, e.g. "Run-time error '6':\n\nOverflow".
  static QString messageFor(std::exception_ptr error);

  int reportedCount() const { return reported_; }

 private:
  Dialogs& dialogs_;
  QSet<QString> shown_;
  bool showing_ = false;
  int reported_ = 0;
};

}  // namespace lullet

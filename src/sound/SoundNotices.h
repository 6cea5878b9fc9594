#pragma once

#include "base/Dialogs.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

namespace lullet {

// The message boxes about sounds. A sound is started from inside a timer tick, before the rest
// screen shows; a box opened there would hold up the rest screen and the clock until the user
// answers it. So a notice is only queued here, and its box opens from the event loop once the
// running handler has returned. Each notice has a key (the sound file, say) and is told once a run
// for that key: a file that cannot be played is not brought up again at every rest.
class SoundNotices {
 public:
  explicit SoundNotices(Dialogs& dialogs) : dialogs_(dialogs) {}
  SoundNotices(const SoundNotices&) = delete;
  SoundNotices& operator=(const SoundNotices&) = delete;

  // Queues a box, unless one was queued for `key` before in this run.
  void tell(const QString& key, const QString& prompt, int buttons);

  // Boxes queued and not opened yet.
  int pending() const { return static_cast<int>(queue_.size()); }

 private:
  struct Notice {
    QString prompt;
    int buttons = 0;
  };

  void showQueued();

  Dialogs& dialogs_;
  QSet<QString> told_;
  std::deque<Notice> queue_;
  bool scheduled_ = false;
  // Ties the queued call to our lifetime: it does not run once we are gone.
  QObject context_;
};

}  // namespace lullet

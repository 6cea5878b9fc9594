#include "sound/SoundNotices.h"

#include <QTimer>

namespace lullet {

void SoundNotices::tell(const QString& key, const QString& prompt, int buttons) {
  if (told_.contains(key)) return;
  told_.insert(key);
  queue_.push_back({prompt, buttons});
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, &context_, [this] { showQueued(); });
}

void SoundNotices::showQueued() {
  scheduled_ = false;
  // Each notice leaves the queue before its box opens: the box runs an event loop of its own, in
  // which later notices are shown by a new call, each once.
  while (!queue_.empty()) {
    const Notice notice = queue_.front();
    queue_.pop_front();
    dialogs_.MsgBox(notice.prompt, notice.buttons, kAppTitle);
  }
}

}  // namespace lullet

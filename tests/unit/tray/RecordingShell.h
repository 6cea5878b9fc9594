#pragma once

#include "trayshell/ShellNotifyIcon.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace lullet::test {

// Records every Shell_NotifyIconA call instead of showing an icon. `onCall` runs inside the call,
// so a test can look at the windows as the shell sees them at that moment.
class RecordingShell : public ShellNotifyIcon {
 public:
  struct Call {
    int message;
    NOTIFYICONDATA data;
  };

  QList<Call> calls;
  bool available = true;
  std::function<void(const Call&)> onCall;

  bool Shell_NotifyIconA(int message, const NOTIFYICONDATA& data) override {
    calls.append(Call{message, data});
    if (onCall) onCall(calls.last());
    return true;
  }
  bool trayAvailable() const override { return available; }

  // The last context menu given, and every message shown, as "title|text".
  ContextMenu menu;
  QStringList messages;
  bool setContextMenu(HWND, UINT, ContextMenu given) override {
    menu = std::move(given);
    return true;
  }
  bool showMessage(HWND, UINT, const QString& title, const QString& text) override {
    messages.append(title + u'|' + text);
    return true;
  }
};

}  // namespace lullet::test

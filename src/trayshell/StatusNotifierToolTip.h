#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace lullet {

// The tooltip and the rest warning of a tray icon on a StatusNotifierItem host, as they are sent
// to Qt's item. Such a host has no balloon: Qt's message there puts the item into NeedsAttention
// for as long as the message lasts, and the item's tooltip then reads the message's title and text
// instead of the tip. So the warning goes out with the countdown as its title, and again with each
// new tip, so that the title keeps counting. While held (a host showing the icon's menu shows a
// tooltip sent meanwhile over the menu), nothing goes out but a warning taken back; the release
// sends what changed meanwhile.
class StatusNotifierToolTip {
 public:
  // Qt's item: its tooltip, and its message with the icon's own picture, for `msecs`.
  struct Sender {
    std::function<void(const QString& tip)> setToolTip;
    std::function<void(const QString& title, const QString& text, int msecs)> showMessage;
  };

  // A shown warning lasts beyond the minute it warns of, unless taken back; each new tip shows it
  // again, which starts its time anew.
  static constexpr int kWarningMs = 120000;
  // Qt ends an item's attention when its message's time is up, and then only: taking the warning
  // back is a message that is over at once, after which the tooltip reads the tip again.
  static constexpr int kWithdrawMs = 1;

  explicit StatusNotifierToolTip(Sender sender) : sender_(std::move(sender)) {}

  // The latest tip, whether sent or held.
  const QString& tip() const { return tip_; }
  void setTip(const QString& tip);
  // An empty text shows nothing.
  void showWarning(const QString& text);
  // Ends the warning's attention at once, held or not; with no warning shown, does nothing.
  void withdrawWarning();

  void hold() { held_ = true; }
  void release();

 private:
  void sendTip();
  void send();

  Sender sender_;
  QString tip_;
  QString sentTip_;
  QString warning_;  // empty: none
  bool warningSent_ = false;
  QString warningTitle_;  // the title it was last sent with
  bool held_ = false;
};

}  // namespace lullet

#include "trayshell/StatusNotifierToolTip.h"

namespace lullet {

void StatusNotifierToolTip::setTip(const QString& tip) {
  tip_ = tip;
  send();
}

void StatusNotifierToolTip::showWarning(const QString& text) {
  if (text == warning_) return;
  warning_ = text;
  warningSent_ = false;
  send();
}

void StatusNotifierToolTip::withdrawWarning() {
  if (warning_.isEmpty()) return;
  warning_.clear();
  const bool sent = warningSent_;
  warningSent_ = false;
  if (!sent) return;  // given and taken back within a hold: the item never had it
  // Even while held: an attention left on would outlast the rest it warned of. The tip goes along,
  // since the item's tooltip falls back to the tip Qt holds.
  sendTip();
  sender_.showMessage(tip_, QString(), kWithdrawMs);
}

void StatusNotifierToolTip::release() {
  held_ = false;
  send();
}

void StatusNotifierToolTip::sendTip() {
  if (tip_ == sentTip_) return;
  sentTip_ = tip_;
  sender_.setToolTip(tip_);
}

void StatusNotifierToolTip::send() {
  if (held_) return;
  // Qt's own tip too, while the warning shows: it is what the tooltip reads once the attention
  // ends, however it ends.
  sendTip();
  if (warning_.isEmpty() || (warningSent_ && warningTitle_ == tip_)) return;
  warningSent_ = true;
  warningTitle_ = tip_;
  sender_.showMessage(tip_, warning_, kWarningMs);
}

}  // namespace lullet

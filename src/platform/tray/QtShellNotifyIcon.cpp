#include "platform/tray/QtShellNotifyIcon.h"

#include "platform/tray/AnsiText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstring>

namespace lullet {

QList<LPARAM> mouseMessagesFor(QSystemTrayIcon::ActivationReason reason, bool statusNotifierItem) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      if (statusNotifierItem) return {WM_LBUTTONDBLCLK};
      return {WM_LBUTTONDOWN, WM_LBUTTONUP};
    case QSystemTrayIcon::DoubleClick:
      return {WM_LBUTTONDBLCLK};
    case QSystemTrayIcon::Context:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP};
    case QSystemTrayIcon::MiddleClick:
      return {WM_MBUTTONDOWN};
    case QSystemTrayIcon::Unknown:
      break;
  }
  return {};
}

bool statusNotifierWatcherRegistered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusConnectionInterface* interface = bus.interface();
  return interface &&
         interface->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
}

QtShellNotifyIcon::QtShellNotifyIcon(std::function<bool()> statusNotifierInUse,
                                     std::unique_ptr<ShownToolTip> shownToolTip, QObject* parent)
    : QObject(parent),
      statusNotifierInUse_(std::move(statusNotifierInUse)),
      shownToolTip_(std::move(shownToolTip)) {}

QtShellNotifyIcon::~QtShellNotifyIcon() {
  for (auto& [key, icon] : icons_) delete icon.tray;
}

bool QtShellNotifyIcon::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

QSystemTrayIcon* QtShellNotifyIcon::trayIcon(HWND hWnd, UINT uID) const {
  const auto it = icons_.find({hWnd, uID});
  return it == icons_.end() ? nullptr : it->second.tray;
}

bool QtShellNotifyIcon::Shell_NotifyIconA(int message, const NOTIFYICONDATA& data) {
  if (data.cbSize != kNotifyIconDataSize) return false;
  switch (message) {
    case NIM_ADD:
      return add(data);
    case NIM_MODIFY:
      return modify(data);
    case NIM_DELETE:
      return remove(data);
    default:
      return false;
  }
}

bool QtShellNotifyIcon::add(const NOTIFYICONDATA& data) {
  const Key key{data.hWnd, data.uID};
  if (icons_.count(key) != 0 || !windows().IsWindow(data.hWnd)) return false;
  // Qt picks the kind of tray when it makes its first tray icon and keeps it, so this asks once,
  // right before that.
  if (!statusNotifierItem_) statusNotifierItem_ = statusNotifierInUse_ && statusNotifierInUse_();
  Icon icon;
  icon.tray = new QSystemTrayIcon(this);
  connect(icon.tray, &QSystemTrayIcon::activated, this,
          [this, key](QSystemTrayIcon::ActivationReason reason) { activated(key, reason); });
  Icon& added = icons_.emplace(key, icon).first->second;
  apply(added, data);
  return true;
}

bool QtShellNotifyIcon::modify(const NOTIFYICONDATA& data) {
  const auto it = icons_.find({data.hWnd, data.uID});
  if (it == icons_.end()) return false;
  apply(it->second, data);
  return true;
}

bool QtShellNotifyIcon::remove(const NOTIFYICONDATA& data) {
  const auto it = icons_.find({data.hWnd, data.uID});
  if (it == icons_.end()) return false;
  QSystemTrayIcon* tray = it->second.tray;
  icons_.erase(it);
  tray->hide();
  // Later: the delete may come from a handler running inside this icon's own activation.
  tray->disconnect(this);
  tray->deleteLater();
  return true;
}

void QtShellNotifyIcon::apply(Icon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.tray->setIcon(icons().iconFor(data.hIcon));
  if (data.uFlags & NIF_TIP) {
    const auto length = static_cast<qsizetype>(strnlen(data.szTip, sizeof data.szTip));
    setTip(*icon.tray, fromAnsi(data.szTip, length));
  }
  // An icon added without a picture waits for one: Qt shows no icon without an image.
  if (!icon.tray->isVisible() && !icon.tray->icon().isNull()) icon.tray->show();
}

void QtShellNotifyIcon::setTip(QSystemTrayIcon& tray, const QString& tip) {
  // This runs every second: an unchanged tip costs one comparison, a new one with no tooltip
  // shown one look more.
  const QString previous = tray.toolTip();
  if (tip == previous) return;
  tray.setToolTip(tip);
  // Qt leaves a tooltip on screen as it was, so the countdown would stand still under the
  // pointer.
  if (!shownToolTip_) return;
  const QString shown = shownToolTip_->text();
  if (!shown.isNull() && shown == previous) shownToolTip_->replaceTrayTip(tip);
}

void QtShellNotifyIcon::activated(Key key, QSystemTrayIcon::ActivationReason reason) {
  for (const LPARAM mouseMessage : mouseMessagesFor(reason, statusNotifierItem_.value_or(false))) {
    // The window's handler for the first message may have deleted the icon.
    const auto it = icons_.find(key);
    if (it == icons_.end() || it->second.callbackMessage == 0) return;
    windows().SendMessageA(key.first, it->second.callbackMessage, static_cast<WPARAM>(key.second),
                           mouseMessage);
  }
}

}  // namespace lullet

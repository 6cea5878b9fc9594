#include "trayshell/QtShellNotifyIcon.h"

#include "trayshell/AnsiText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QTimer>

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
  for (auto& [key, icon] : icons_) {
    delete icon.tray;
    delete icon.menu;
  }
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
  if (*statusNotifierItem_) {
    QSystemTrayIcon* tray = icon.tray;
    icon.notifierTip.emplace(StatusNotifierToolTip::Sender{
        [tray](const QString& tip) { tray->setToolTip(tip); },
        // With a picture rather than Qt's MessageIcon: the item's attention picture is then the
        // icon's own, not a generic information sign.
        [tray](const QString& title, const QString& text, int msecs) {
          tray->showMessage(title, text, tray->icon(), msecs);
        }});
  }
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
  QMenu* menu = it->second.menu;
  icons_.erase(it);
  tray->hide();
  // Later: the delete may come from a handler running inside this icon's own activation.
  tray->disconnect(this);
  tray->deleteLater();
  if (menu) {
    menu->disconnect(this);
    menu->deleteLater();
  }
  return true;
}

void QtShellNotifyIcon::apply(Icon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.tray->setIcon(icons().iconFor(data.hIcon));
  if (data.uFlags & NIF_TIP) {
    const auto length = static_cast<qsizetype>(strnlen(data.szTip, sizeof data.szTip));
    if (setTip(icon, fromAnsi(data.szTip, length)) && icon.menuOpen)
      fillMenu({data.hWnd, data.uID});
  }
  // An icon added without a picture waits for one: Qt shows no icon without an image.
  if (!icon.tray->isVisible() && !icon.tray->icon().isNull()) icon.tray->show();
}

bool QtShellNotifyIcon::setTip(Icon& icon, const QString& tip) {
  // This runs every second: an unchanged tip costs one comparison, a new one with no tooltip
  // shown one look more.
  const QString previous = icon.tip;
  if (tip == previous) return false;
  icon.tip = tip;
  if (icon.notifierTip) {
    icon.notifierTip->setTip(tip);
    return true;
  }
  icon.tray->setToolTip(tip);
  // Qt leaves a tooltip on screen as it was, so the countdown would stand still under the
  // pointer.
  if (!shownToolTip_) return true;
  const QString shown = shownToolTip_->text();
  if (!shown.isNull() && shown == previous) shownToolTip_->replaceTrayTip(tip);
  return true;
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

bool QtShellNotifyIcon::setContextMenu(HWND hWnd, UINT uID, ContextMenu menu) {
  const Key key{hWnd, uID};
  const auto it = icons_.find(key);
  if (it == icons_.end()) return false;
  Icon& icon = it->second;
  icon.contextMenu = std::move(menu);
  if (!icon.contextMenu.items) {
    icon.tray->setContextMenu(nullptr);
    if (icon.menu) icon.menu->deleteLater();
    icon.menu = nullptr;
    return true;
  }
  if (!icon.menu) {
    icon.menu = new QMenu();
    connect(icon.menu, &QMenu::aboutToShow, this, [this, key] { menuShown(key, true); });
    connect(icon.menu, &QMenu::aboutToHide, this, [this, key] { menuShown(key, false); });
  }
  fillMenu(key);
  // After the entries: a StatusNotifierItem host gets the menu as it is at this call.
  icon.tray->setContextMenu(icon.menu);
  return true;
}

void QtShellNotifyIcon::fillMenu(Key key) {
  const auto it = icons_.find(key);
  if (it == icons_.end() || !it->second.menu || !it->second.contextMenu.items) return;
  QMenu& menu = *it->second.menu;
  const QList<ContextMenuItem> items = it->second.contextMenu.items(it->second.tip);
  const QList<QAction*> actions = menu.actions();
  bool sameShape = actions.size() == items.size();
  for (qsizetype i = 0; sameShape && i < items.size(); ++i)
    sameShape = actions[i]->isSeparator() == items[i].text.isEmpty();
  if (!sameShape) {
    menu.clear();
    for (const ContextMenuItem& item : items) {
      if (item.text.isEmpty()) {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(item.text);
      connect(action, &QAction::triggered, this, [this, key, action] {
        const int id = action->data().toInt();
        QTimer::singleShot(0, this, [this, key, id] { choose(key, id); });
      });
    }
  }
  const QList<QAction*> filled = menu.actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items[i].text.isEmpty()) continue;
    QAction* action = filled[i];
    // A StatusNotifierItem host is told of each change: only what changed is set.
    if (action->data() != items[i].id) action->setData(items[i].id);
    if (action->text() != items[i].text) action->setText(items[i].text);
    if (action->isCheckable() != items[i].checkable) action->setCheckable(items[i].checkable);
    if (action->isChecked() != items[i].checked) action->setChecked(items[i].checked);
    if (action->isEnabled() != items[i].enabled) action->setEnabled(items[i].enabled);
  }
}

void QtShellNotifyIcon::menuShown(Key key, bool open) {
  const auto it = icons_.find(key);
  if (it == icons_.end()) return;
  Icon& icon = it->second;
  icon.menuOpen = open;
  if (open) fillMenu(key);
  if (!icon.notifierTip) return;
  if (!open) {
    icon.notifierTip->release();
    return;
  }
  icon.notifierTip->hold();
  const int opening = ++icon.menuOpenings;
  QTimer::singleShot(menuHoldBound_, this, [this, key, opening] {
    const auto held = icons_.find(key);
    if (held != icons_.end() && held->second.menuOpenings == opening)
      held->second.notifierTip->release();
  });
}

void QtShellNotifyIcon::choose(Key key, int id) {
  const auto it = icons_.find(key);
  if (it == icons_.end()) return;
  // The menu has closed, whether or not the host said so.
  if (it->second.notifierTip) it->second.notifierTip->release();
  if (!it->second.contextMenu.chosen) return;
  // A copy: the choice may take the icon, and its menu, away.
  const std::function<void(int)> chosen = it->second.contextMenu.chosen;
  chosen(id);
  fillMenu(key);
}

bool QtShellNotifyIcon::showMessage(HWND hWnd, UINT uID, const QString& title,
                                    const QString& text) {
  const auto it = icons_.find({hWnd, uID});
  if (it == icons_.end()) return false;
  if (it->second.notifierTip) {
    if (title.isEmpty() && text.isEmpty())
      it->second.notifierTip->withdrawWarning();
    else
      it->second.notifierTip->showWarning(text);
    return true;
  }
  // Qt takes an empty title and text as taking its balloon back. The caller takes a message back
  // when it no longer holds; until then it stays, up to two minutes.
  constexpr int kShownMs = 120000;
  it->second.tray->showMessage(title, text, QSystemTrayIcon::Information, kShownMs);
  return true;
}

}  // namespace lullet

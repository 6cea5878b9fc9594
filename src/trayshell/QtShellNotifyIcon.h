#pragma once

#include "trayshell/ShellNotifyIcon.h"
#include "trayshell/ShownToolTip.h"
#include "trayshell/StatusNotifierToolTip.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QMenu;

namespace lullet {

// The mouse messages the tray control hears for one activation that Qt reports. An XEmbed tray
// reports the real clicks: a click is Trigger, a double click Trigger then DoubleClick. A
// StatusNotifierItem host never reports a double click, only its activate action as Trigger; that
// is the one way to ask for the program's window there, so it arrives as the left double click.
QList<LPARAM> mouseMessagesFor(QSystemTrayIcon::ActivationReason reason, bool statusNotifierItem);

// Whether Qt puts tray icons on a StatusNotifierItem host: it does when a StatusNotifierWatcher
// (org.kde.StatusNotifierWatcher) is registered on the session bus, and uses XEmbed otherwise.
bool statusNotifierWatcherRegistered();

// The notification area on Qt: every added icon is a QSystemTrayIcon. The icon's image comes from
// the record's hIcon through icons(), its tooltip from szTip up to the NUL; its activations are
// sent to the record's window in windows() as the callback message with wParam uID and lParam the
// mouse message. A tip that changes while its tooltip is on screen changes there too. On a
// StatusNotifierItem host, a new tip waits while the host shows the icon's menu: the host shows a
// tooltip that comes meanwhile over the menu (xfce4-panel does, under a pointer left on the icon).
class QtShellNotifyIcon : public QObject, public ShellNotifyIcon {
  Q_OBJECT

 public:
  // `statusNotifierInUse` tells, once, before the first icon is made, which kind of tray Qt will
  // use; Qt itself decides once per process. `shownToolTip` is the tooltip on screen.
  explicit QtShellNotifyIcon(
      std::function<bool()> statusNotifierInUse = statusNotifierWatcherRegistered,
      std::unique_ptr<ShownToolTip> shownToolTip = std::make_unique<QtShownToolTip>(),
      QObject* parent = nullptr);
  ~QtShellNotifyIcon() override;

  bool Shell_NotifyIconA(int message, const NOTIFYICONDATA& data) override;
  bool trayAvailable() const override;
  // The menu is Qt's context menu of the icon, which an XEmbed tray opens on a right click and a
  // StatusNotifierItem host reads over D-Bus. A choice runs from the event loop, after the menu
  // has closed, since it may take the icon away. While the menu is open, from its aboutToShow to
  // its aboutToHide (which a host sends over D-Bus too), each new tip brings its entries up to
  // date; a closed menu costs nothing more.
  bool setContextMenu(HWND hWnd, UINT uID, ContextMenu menu) override;
  // Qt's message by the icon: its own balloon on an XEmbed tray, for up to two minutes. A
  // StatusNotifierItem host has no balloon: there the icon asks for attention with its own
  // picture, and its tooltip reads the countdown over the text (see StatusNotifierToolTip); the
  // title is not shown.
  bool showMessage(HWND hWnd, UINT uID, const QString& title, const QString& text) override;

  // How long new tips wait at most, on a StatusNotifierItem host, after the menu last opened.
  void setMenuHoldBound(std::chrono::milliseconds bound) { menuHoldBound_ = bound; }

  // The icon added for a window and identifier, while it is there.
  QSystemTrayIcon* trayIcon(HWND hWnd, UINT uID) const;

 private:
  struct Icon {
    QSystemTrayIcon* tray = nullptr;
    UINT callbackMessage = 0;  // 0: the icon was given none, it reports nothing
    ContextMenu contextMenu;
    QPointer<QMenu> menu;  // made for the first context menu, deleted with the icon
    bool menuOpen = false;
    QString tip;
    // On a StatusNotifierItem host only: what goes to its tooltip, and when.
    std::optional<StatusNotifierToolTip> notifierTip;
    int menuOpenings = 0;  // tells a bound's end from that of an earlier opening
  };
  using Key = std::pair<HWND, UINT>;

  bool add(const NOTIFYICONDATA& data);
  bool modify(const NOTIFYICONDATA& data);
  bool remove(const NOTIFYICONDATA& data);
  void apply(Icon& icon, const NOTIFYICONDATA& data);
  // Whether the tip changed.
  bool setTip(Icon& icon, const QString& tip);
  void activated(Key key, QSystemTrayIcon::ActivationReason reason);
  // Brings the menu's entries up to date, given the icon's tip: in place while they keep their
  // shape, touching only what changed, which a StatusNotifierItem host sees as changed properties
  // rather than a new menu, and an open menu on screen keeps open.
  void fillMenu(Key key);
  // The menu opens (aboutToShow) or closes (aboutToHide).
  void menuShown(Key key, bool open);
  void choose(Key key, int id);

  std::function<bool()> statusNotifierInUse_;
  std::unique_ptr<ShownToolTip> shownToolTip_;
  std::optional<bool> statusNotifierItem_;
  // xfce4-panel tells the menu it shows (AboutToShow) but never that it closed, so a menu may seem
  // open for good there; a menu is chosen from or left within seconds, and a tooltip that waits
  // longer would show a stale countdown once the pointer comes back.
  std::chrono::milliseconds menuHoldBound_{std::chrono::seconds(10)};
  std::map<Key, Icon> icons_;
};

}  // namespace lullet

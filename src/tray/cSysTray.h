#pragma once

#include "platform/Units.h"
#include "trayshell/PropertyBag.h"
#include "trayshell/ShellNotifyIcon.h"
#include "trayshell/TrayPicture.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace lullet {

class TrayRouting;

// The tray icon control: owns icon 0 of its own window in the notification area. The icon is
// there while InTray is true in a running host; TrayIcon and TrayTip change it in place, and the
// icon's mouse actions come back as the Mouse* signals through TrayRouting. The face, a 510 by 510
// twip square showing the tray picture, is for hosts being designed; at run time it stays hidden.
//
// The shell and the routing must outlive the control: its destruction still deletes the icon.
class cSysTray : public QWidget {
  Q_OBJECT
  // The control's standard text property, the one a host sets by name alone.
  Q_PROPERTY(QString TrayTip READ TrayTip WRITE setTrayTip USER true)
  Q_PROPERTY(bool InTray READ InTray WRITE setInTray)

 public:
  // `userMode` is the host's ambient user mode: false while the host is being designed.
  cSysTray(QWidget* host, ShellNotifyIcon& shell, TrayRouting& routing, bool userMode,
           const Units& units);
  ~cSysTray() override;

  // The tip of a control placed anew.
  static QString defaultTip();

  // Life cycle, as the form runtime drives it. UserControl_Initialize runs in the constructor;
  // UserControl_Terminate runs in the destructor unless it ran before.
  void UserControl_InitProperties();
  void UserControl_ReadProperties(const PropertyBag& PropBag);
  void UserControl_WriteProperties(PropertyBag& PropBag) const;
  void UserControl_Resize();
  void UserControl_Paint(QPainter& painter);
  void UserControl_Terminate();

  // The picture last accepted, shared with whoever gave it; null until one is.
  TrayPictureRef TrayIcon() const { return trayIcon_; }
  // Accepts only an icon (kind 3); anything else, or null, changes nothing.
  void setTrayIcon(TrayPictureRef Icon);

  QString TrayTip() const { return trayTip_; }
  // Also when the tip is unchanged: every set while the icon is shown sends it to the tray.
  void setTrayTip(const QString& Tip);

  // The value last set, not whether an icon is shown.
  bool InTray() const { return inTray_; }
  void setInTray(bool Show);

  // The icon's menu on a right click: it goes to the tray with the icon, now or once it is added.
  void setContextMenu(ContextMenu menu);
  // A short message by the icon while it is added; an empty title and text take it back. False
  // when there is no icon or the tray shows no messages.
  bool showMessage(const QString& title, const QString& text);

  // Whether the icon is in the tray and a tray is there to show it, so that hiding the host's
  // window leaves it reachable.
  bool iconShown() const;

  HWND ControlWindow() const { return ControlWindow_; }
  qint32 IconId() const { return IconId_; }
  bool IconAdded() const { return IconAdded_; }
  // The control's own picture, the one its face shows.
  TrayPictureRef Picture() const { return picture_; }

 signals:
  void MouseMove(qint32 Id);
  void MouseDown(qint16 Button, qint32 Id);
  void MouseUp(qint16 Button, qint32 Id);
  void MouseDblClick(qint16 Button, qint32 Id);
  // A property changed, so a designer knows the instance needs saving.
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TrayRouting;

  void UserControl_Initialize();
  // Raises at most one event for the icon's mouse message.
  void HandleTrayMessage(qint32 mouseMessage, qint32 id);
  void AddTrayIcon(HWND hWnd, qint32 id, const QString& tip, const TrayPictureRef& picture);
  void RemoveTrayIcon(HWND hWnd, qint32 id);
  // A record naming this control's icon and nothing else.
  NOTIFYICONDATA record(HWND hWnd, qint32 id) const;
  TrayPictureRef pictureFrom(const QVariant& value);

  ShellNotifyIcon& shell_;
  TrayRouting& routing_;
  const bool userMode_;
  const Units units_;

  bool inTray_ = false;
  qint32 IconId_ = 0;
  QString trayTip_;
  HWND ControlWindow_ = 0;
  TrayPictureRef trayIcon_;
  bool IconAdded_ = false;
  TrayPictureRef picture_;
  ContextMenu contextMenu_;
  bool terminated_ = false;
};

// Fills szTip: the tip, one NUL, then spaces to the end. A tip of 64 characters or more keeps its
// first 63, so the NUL always fits; characters the code page lacks become "?".
void makeTip(const QString& tip, char (&szTip)[kTipSize]);

}  // namespace lullet

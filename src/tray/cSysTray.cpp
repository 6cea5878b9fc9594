/*
 * Keeps one tray icon in step with the control's InTray, TrayIcon and TrayTip properties. Setting
 * a property stores its value, and while the icon is added it also sends the shell a record with
 * just the changed field. setInTray adds and removes the icon together with the window procedure
 * that TrayRouting installs on the control's hidden window. Mouse messages come back through that
 * procedure to HandleTrayMessage, which raises the matching signal. IconAdded_ tells whether the
 * shell was given the icon, while inTray_ holds just the property.
 */
#include "tray/cSysTray.h"

#include "tray/TrayIcons.h"
#include "tray/mSysTray.h"
#include "trayshell/AnsiText.h"

#include <QPainter>
#include <QResizeEvent>

#include <cstring>

namespace lullet {

namespace {

// A twip is 1/1440 inch, so at 96 pixels per inch the side is 510 / 1440 * 96 = 34 pixels, a
// little more than the 32-pixel picture drawn on it.
constexpr double kSideTwips = 510;

// The face's picture, as the control carries it: the program's icon at 16, 32 and 48 pixels.
QIcon facePicture() { return lulletIcon({16, 32, 48}); }

}  // namespace

void makeTip(const QString& tip, char (&szTip)[kTipSize]) {
  // One byte is held back for the NUL written below. "Rest" fills bytes 0 to 3, the NUL goes to 4,
  // and spaces stay from 5 to the end.
  const QByteArray bytes = toAnsi(tip, kTipSize - 1);
  std::memset(szTip, ' ', kTipSize);
  std::memcpy(szTip, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  szTip[bytes.size()] = '\0';
}

cSysTray::cSysTray(QWidget* host, ShellNotifyIcon& shell, TrayRouting& routing, bool userMode,
                   const Units& units)
    : QWidget(host), shell_(shell), routing_(routing), userMode_(userMode), units_(units) {
  // Sets the face alone: trayIcon_ stays null until setTrayIcon accepts a picture, so an icon
  // added before that has none.
  picture_ = TrayPicture::icon(shell_.icons(), facePicture());
  // Invisible at run time: the icon in the tray is the control's face there.
  if (userMode_) setHidden(true);
  UserControl_Initialize();
  UserControl_Resize();
}

// The icon goes before the window, since deleting it and restoring the window procedure both need
// ControlWindow_.
cSysTray::~cSysTray() {
  if (!terminated_) UserControl_Terminate();
  shell_.windows().destroyWindow(ControlWindow_);
}

QString cSysTray::defaultTip() { return QStringLiteral("cSysTray"); }

void cSysTray::UserControl_Initialize() {
  inTray_ = false;
  IconAdded_ = false;
  IconId_ = 0;
  ControlWindow_ = shell_.windows().createWindow();
}

void cSysTray::UserControl_InitProperties() {
  setInTray(false);
  setTrayTip(defaultTip());
  setTrayIcon(picture_);
}

void cSysTray::UserControl_ReadProperties(const PropertyBag& PropBag) {
  // InTray first: a stored true adds the icon before the picture and tip arrive, which then
  // follow as modifies.
  setInTray(PropBag.ReadProperty(QStringLiteral("InTray"), false).toBool());
  setTrayIcon(
      pictureFrom(PropBag.ReadProperty(QStringLiteral("TrayIcon"), QVariant::fromValue(picture_))));
  setTrayTip(PropBag.ReadProperty(QStringLiteral("TrayTip"), defaultTip()).toString());
}

void cSysTray::UserControl_WriteProperties(PropertyBag& PropBag) const {
  PropBag.WriteProperty(QStringLiteral("InTray"), inTray_);
  // With no picture accepted an empty value is stored; read back, it becomes null in pictureFrom,
  // and setTrayIcon ignores it.
  PropBag.WriteProperty(QStringLiteral("TrayIcon"),
                        trayIcon_ ? QVariant::fromValue(trayIcon_->stored()) : QVariant());
  PropBag.WriteProperty(QStringLiteral("TrayTip"), trayTip_);
}

// Takes a live shared picture as it is and loads a stored one through the shell's icons; a value
// of another type gives null.
TrayPictureRef cSysTray::pictureFrom(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<TrayPictureRef>())
    return value.value<TrayPictureRef>();
  if (value.metaType() == QMetaType::fromType<StoredPicture>()) {
    return TrayPicture::load(shell_.icons(), value.value<StoredPicture>());
  }
  return nullptr;
}

void cSysTray::UserControl_Resize() {
  // Fixed, so a later resize of a hidden face holds too; a size already held changes nothing
  // and raises no further resize.
  setFixedHeight(units_.pixelsY(kSideTwips));
  setFixedWidth(units_.pixelsX(kSideTwips));
}

void cSysTray::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UserControl_Resize();
}

void cSysTray::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  UserControl_Paint(painter);
}

void cSysTray::UserControl_Paint(QPainter& painter) {
  if (picture_) painter.drawPixmap(0, 0, picture_->image().pixmap(QSize(32, 32)));
  // A soft raised outer edge around the whole face: light along the top and left, the dark
  // shadow along the bottom and right.
  const int right = width() - 1;
  const int bottom = height() - 1;
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawLine(0, bottom, right, bottom);
  painter.drawLine(right, 0, right, bottom);
}

void cSysTray::UserControl_Terminate() {
  // Set first, so the destructor does not run this a second time after the form runtime has.
  terminated_ = true;
  if (inTray_) setInTray(false);
}

void cSysTray::setInTray(bool Show) {
  // Setting the same value again must not add a second icon, nor install the window procedure over
  // itself and so lose the previous one.
  if (Show == inTray_) return;
  // In a host being designed just the property changes: no icon is added and no procedure
  // installed.
  if (Show && userMode_) {
    // The procedure is in place before the icon exists, so its first mouse message already finds
    // the control. Removal runs the other way round.
    routing_.installTrayWindowProc(ControlWindow_, this);
    AddTrayIcon(ControlWindow_, IconId_, trayTip_, trayIcon_);
    IconAdded_ = true;
  }
  if (!Show && IconAdded_) {
    RemoveTrayIcon(ControlWindow_, IconId_);
    routing_.restorePreviousWndProc(ControlWindow_);
    IconAdded_ = false;
  }
  inTray_ = Show;
  emit PropertyChanged(QStringLiteral("InTray"));
}

void cSysTray::setTrayIcon(TrayPictureRef Icon) {
  // A refused picture leaves both the icon and the properties as they were and raises no
  // PropertyChanged.
  if (!Icon || Icon->Type() != picture_type::Icon) return;
  if (IconAdded_) {
    NOTIFYICONDATA nid = record(ControlWindow_, IconId_);
    // The flags name the one field to change, so the tray keeps the icon's tip and callback
    // message.
    nid.uFlags = NIF_ICON;
    nid.hIcon = Icon->Handle();
    shell_.Shell_NotifyIconA(NIM_MODIFY, nid);
  }
  trayIcon_ = Icon;
  picture_ = std::move(Icon);
  update();
  emit PropertyChanged(QStringLiteral("TrayIcon"));
}

void cSysTray::setTrayTip(const QString& Tip) {
  if (IconAdded_) {
    NOTIFYICONDATA nid = record(ControlWindow_, IconId_);
    nid.uFlags = NIF_TIP;
    makeTip(Tip, nid.szTip);
    shell_.Shell_NotifyIconA(NIM_MODIFY, nid);
  }
  trayTip_ = Tip;
  emit PropertyChanged(QStringLiteral("TrayTip"));
}

void cSysTray::setContextMenu(ContextMenu menu) {
  contextMenu_ = std::move(menu);
  // Before the icon is added the menu is just kept; AddTrayIcon passes it on.
  if (IconAdded_) shell_.setContextMenu(ControlWindow_, static_cast<UINT>(IconId_), contextMenu_);
}

bool cSysTray::showMessage(const QString& title, const QString& text) {
  return IconAdded_ && shell_.showMessage(ControlWindow_, static_cast<UINT>(IconId_), title, text);
}

bool cSysTray::iconShown() const { return IconAdded_ && shell_.trayAvailable(); }

NOTIFYICONDATA cSysTray::record(HWND hWnd, qint32 id) const {
  NOTIFYICONDATA nid;
  nid.cbSize = kNotifyIconDataSize;
  nid.hWnd = hWnd;
  nid.uID = static_cast<UINT>(id);
  return nid;
}

void cSysTray::AddTrayIcon(HWND hWnd, qint32 id, const QString& tip,
                           const TrayPictureRef& picture) {
  NOTIFYICONDATA nid = record(hWnd, id);
  nid.uCallbackMessage = TrayCallbackMessage;
  nid.uFlags = NIF_MESSAGE;
  if (picture) {
    nid.hIcon = picture->Handle();
    nid.uFlags |= NIF_ICON;
  }
  // An empty tip is left out of the record, while setTrayTip sends even an empty one, which clears
  // the tip already shown.
  if (!tip.isEmpty()) {
    makeTip(tip, nid.szTip);
    nid.uFlags |= NIF_TIP;
  }
  shell_.Shell_NotifyIconA(NIM_ADD, nid);
  // After the add, because the menu is attached to an icon named by its window and id.
  if (contextMenu_.items) shell_.setContextMenu(hWnd, static_cast<UINT>(id), contextMenu_);
}

void cSysTray::RemoveTrayIcon(HWND hWnd, qint32 id) {
  shell_.Shell_NotifyIconA(NIM_DELETE, record(hWnd, id));
}

// Runs inside the window procedure, so a slot connected directly may turn the icon off before this
// returns; nothing here touches the control after the signal.
void cSysTray::HandleTrayMessage(qint32 mouseMessage, qint32 id) {
  constexpr qint16 kLeft = 1;
  constexpr qint16 kRight = 2;
  switch (mouseMessage) {
    case WM_MOUSEMOVE:
      emit MouseMove(id);
      break;
    case WM_LBUTTONDOWN:
      emit MouseDown(kLeft, id);
      break;
    case WM_LBUTTONUP:
      emit MouseUp(kLeft, id);
      break;
    case WM_LBUTTONDBLCLK:
      emit MouseDblClick(kLeft, id);
      break;
    case WM_RBUTTONDOWN:
      emit MouseDown(kRight, id);
      break;
    case WM_RBUTTONUP:
      emit MouseUp(kRight, id);
      break;
    case WM_RBUTTONDBLCLK:
      emit MouseDblClick(kRight, id);
      break;
    default:
      break;  // the middle button and everything else raise nothing
  }
}

}  // namespace lullet

#include "mainwindow/MainWindow.h"

#include "base/Dialogs.h"
#include "base/ErrorReporter.h"
#include "desktop/TaskbarHint.h"
#include "desktop/WindowSystem.h"
#include "mainwindow/ProtectedMode.h"
#include "mainwindow/RestTimes.h"
#include "mainwindow/SaveCommand.h"
#include "platform/FileListBox.h"
#include "platform/GroupFrameStyle.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "tray/cSysTray.h"

#include <QBackingStore>
#include <QPushButton>
#include <QTimer>

namespace lullet {

void Lullet::connectHandlers() {
  GroupFrameStyle::applyTo(Frame1);
  ErrorReporter& errors = services_.errors;
  auto handle = [&errors](Lullet* self, void (Lullet::*handler)()) {
    return [&errors, self, handler] { errors.run([self, handler] { (self->*handler)(); }); };
  };
  connect(Command1, &QPushButton::clicked, this, handle(this, &Lullet::Command1_Click));
  connect(Command2, &QPushButton::clicked, this, handle(this, &Lullet::Command2_Click));
  connect(Command3, &QPushButton::clicked, this, handle(this, &Lullet::Command3_Click));
  connect(Command7, &QPushButton::clicked, this, handle(this, &Lullet::Command7_Click));
  connect(ImageList, &FileListBox::Click, this, handle(this, &Lullet::ImageList_Click));
  connect(Command4, &QPushButton::clicked, this, handle(this, &Lullet::Command4_Click));
  connect(Command5, &QPushButton::clicked, this, handle(this, &Lullet::Command5_Click));
  connect(RestAfter, &TextField::Change, this, handle(this, &Lullet::RestAfter_Change));
  connect(RestFor, &TextField::Change, this, handle(this, &Lullet::RestFor_Change));
  connect(VScroll1, &ScrollBar::Change, this, handle(this, &Lullet::VScroll1_Change));
  connect(VScroll2, &ScrollBar::Change, this, handle(this, &Lullet::VScroll2_Change));
  connect(Timer1, &QTimer::timeout, this, &Lullet::Timer1_Timer);
  connect(cSysTray1, &cSysTray::MouseDblClick, this, [this, &errors](qint16 button, qint32 id) {
    errors.run([&] { cSysTray1_MouseDblClick(button, id); });
  });
}

void Lullet::setTrayTip(const QString& tip) { cSysTray1->setTrayTip(tip); }

bool Lullet::trayIconShown() const { return cSysTray1 && cSysTray1->iconShown(); }

void Lullet::setCaption(const QString& caption) {
  caption_ = caption;
  if (!isVisible() || windowTitle() == caption) return;
  setWindowTitle(caption);
  // On Wayland the toolkit draws the title bar into the window's own surface, and a new title
  // reaches the screen only with the window's next frame: without one the bar keeps the old text.
  // Repainting one pixel is enough, since any frame redraws the bar along with it.
  if (isWayland()) update(QRect(0, 0, 1, 1));
}

void Lullet::showEvent(QShowEvent* event) {
  if (windowTitle() != caption_) setWindowTitle(caption_);
  // The window is not mapped yet when the show event arrives, so the hint goes in as a property.
  setSkipTaskbar(*this, trayIconShown(), false);
  Form::showEvent(event);
}

void Lullet::hideEvent(QHideEvent* event) {
  Form::hideEvent(event);
  // A hidden window keeps its full-size backing store (shared memory with the X server, a
  // buffer on Wayland) for as long as the program runs, which is mostly hidden. Shrinking it
  // frees that; the next paint after a show sizes it to the window again.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() && backingStore()) backingStore()->resize(QSize(1, 1));
  });
}

void Lullet::Command1_Click() {
  if (services_.showRestScreen) services_.showRestScreen();
}

void Lullet::ImageList_Click() {
  if (services_.imageListClick) services_.imageListClick();
}

void Lullet::Command2_Click() {
  if (trayIconShown()) {
    hide();
  } else {
    // The tray may have gone since the window was shown without a taskbar entry; minimised, the
    // window is reachable only from the taskbar.
    setSkipTaskbar(*this, false, true);
    minimiseToTaskbar();
  }
}

void Lullet::Command3_Click() {
  if (services_.showAbout) services_.showAbout();
}

void Lullet::Command7_Click() {
  if (services_.showHelp) services_.showHelp();
}

void Lullet::Command4_Click() { EnterPassword(services_.state, services_.dialogs); }

void Lullet::Command5_Click() {
  SaveSettingsTellingUser(services_.settings, services_.state.settings, services_.dialogs);
}

// A time outside 1 to 59 would start a rest on every tick (or never end one): it is not taken,
// whatever put it into the field.
void Lullet::RestAfter_Change() {
  const Int16 minutes = strictInt16(RestAfter->Text());
  if (IsRestTime(minutes)) services_.state.settings.RestAfterMinutes = minutes;
}

void Lullet::RestFor_Change() {
  const Int16 minutes = strictInt16(RestFor->Text());
  if (IsRestTime(minutes)) services_.state.settings.RestForMinutes = minutes;
}

void Lullet::VScroll1_Change() {
  RestTimeScrolled(services_.state, services_.dialogs, *VScroll1, *RestAfter);
}

void Lullet::VScroll2_Change() {
  RestTimeScrolled(services_.state, services_.dialogs, *VScroll2, *RestFor);
}

void Lullet::Form_QueryUnload(int& Cancel, int /*UnloadMode*/) {
  // Every way of closing asks the same question.
  const int answer = services_.dialogs.MsgBox(
      QStringLiteral("Are you sure you wish to exit 'Lullet'? ,If you close now Lullet will no "
                     "longer run in the background. You can continue with Lullet by clicking on "
                     "the Minimize button."),
      box::YesNo, QStringLiteral("Exit Lullet?"));
  Cancel = answer == box::Yes ? 0 : 1;
}

void Lullet::Form_Unload(int& /*Cancel*/) {
  // Takes the icon out of the tray; the timer goes with the window.
  cSysTray1->setInTray(false);
  Timer1->stop();
}

void Lullet::cSysTray1_MouseDblClick(qint16 /*Button*/, qint32 /*Id*/) { Show(); }

}  // namespace lullet

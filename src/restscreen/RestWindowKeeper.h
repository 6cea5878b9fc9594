#pragma once

#include "desktop/X11WindowFacts.h"
#include "restscreen/RestHoldDecision.h"
#include "restscreen/RestWindowHold.h"
#include "restscreen/RestWindowQtActions.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace lullet {

// While `holding()` is true, keeps `window` covering: above other windows and docks, full screen on
// its screen, back at once when minimised, unmapped or destroyed, raised again when another window
// covers it. While false, the window is left an ordinary window. Call refresh() when holding() may
// have changed. The keeper must not outlive the window; the window's owner keeps it (a member of
// the form).
//
// It asks the window manager, through the states window managers honour (full screen, above
// others), and puts the window back when told it was put aside: never by grabbing the keyboard or
// the pointer, which would lock the user out should the program hang. Our own message boxes (the
// close guard's) stay above it and keep the focus. On Wayland the window is full screen, but the
// compositor alone decides the stacking: there is no way to ask for more.
//
// On X11 it checks where the window really is, as the X server has it, against the monitor the
// window is meant for (the screen the program put it on): a window manager may keep the full
// screen state yet frame, move or resize the window. What to do is decided by RestWindowHold;
// this class reads the facts and does it to the widget.
class RestWindowKeeper : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  RestWindowKeeper(QWidget& window, std::function<bool()> holding);
  ~RestWindowKeeper() override;
  RestWindowKeeper(const RestWindowKeeper&) = delete;
  RestWindowKeeper& operator=(const RestWindowKeeper&) = delete;

  void refresh();

  // The program put the window on `screen`: the one it is meant to cover from now on, wherever the
  // toolkit later takes the window to be (it follows moves by the window manager, and on XWayland
  // at times names another output for a window that has not moved).
  void placedOn(QScreen* screen) { meantFor_ = screen; }

  // The facts about the window now, as the next look would read them.
  RestWindowFacts facts() const;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool holds() const { return holding_ && holding_(); }
  void noticed();
  void lookAgainIn(qint64 delayMs);
  void look();
  void keepAbove(QObject* shown);
  // The screen the window is meant to cover, and its monitor in the X server's pixels.
  QScreen* meantScreen() const;
  QRect monitorOf(QScreen* screen) const;
  void listenToFrame();
  void keepFullScreenSize();
  void prepareToMap();

  QWidget& window_;
  std::function<bool()> holding_;
  X11WindowFacts x11_;
  RestWindowQtActions actions_;
  RestWindowHold hold_;
  QElapsedTimer clock_;
  QTimer lookTimer_;
  // Since the window's last show: whether it has been seen mapped, and when the show was.
  mutable bool seenMapped_ = false;
  qint64 shownAtMs_ = 0;
  bool held_ = false;
  bool filtering_ = false;
  QPointer<QScreen> meantFor_;
  std::uint32_t frame_ = 0;
  std::uint32_t visibilityOf_ = 0;  // the window whose obscuring the server tells of
};

}  // namespace lullet

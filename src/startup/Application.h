#pragma once

#include "away/AwayRule.h"
#include "away/LogindSleepWatch.h"
#include "away/SessionIdleSource.h"
#include "base/ErrorReporter.h"
#include "base/FormRegistry.h"
#include "base/HeapTrimmer.h"
#include "mainwindow/AboutWindow.h"
#include "mainwindow/MainWindow.h"
#include "platform/FormSlot.h"
#include "platform/Units.h"
#include "rest/RestMedia.h"
#include "rest/RestTimer.h"
#include "rest/RestWarning.h"
#include "restscreen/RestPicturePreparer.h"
#include "restscreen/RestScreen.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"
#include "startup/AppState.h"
#include "startup/AutostartEntry.h"
#include "startup/FirstRunWizard.h"
#include "startup/MainWindowMediaSource.h"
#include "startup/MainWindowPictureSource.h"
#include "startup/MenuChoices.h"
#include "tray/TrayMenu.h"
#include "tray/mSysTray.h"
#include "trayshell/DesktopNotice.h"

#include <QString>
#include <QTimer>

#include <functional>

namespace lullet {

class Dialogs;
class HelpOpener;
class MediaCommands;
class ShellNotifyIcon;
class RandomSource;

// The services of the desktop the program runs on.
struct PlatformServices {
  Dialogs& dialogs;
  ShellNotifyIcon& shell;
  MediaCommands& media;
  RandomSource& random;
  HelpOpener& help;
};

// The composition root: owns the shared state, the services and every form, and runs start-up.
class Application {
 public:
  // How long after start-up, or after a rest screen has gone, the program waits for things to
  // settle before it hands the memory they freed back to the system.
  static constexpr int kSettleMs = 5000;

  // `appFolder` holds the program and its settings file; `quit` ends the event loop once the last
  // form has been unloaded. `settleMs` is the wait before the heap is trimmed; tests wait less.
  Application(QString appFolder, PlatformServices platform, std::function<void()> quit,
              int settleMs = kSettleMs);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start-up: the countdown and timer on, the file lists pointed at the program's folder, the
  // settings read and put into the controls, then the settings window shown; when the settings
  // can't be read or used, the default rest times and the first-run wizard instead.
  void Main();

  AppState& state() { return state_; }
  ErrorReporter& errors() { return errors_; }
  FormRegistry& forms() { return registry_; }
  FormSlot<Lullet>& lullet() { return lullet_; }
  FormSlot<Form1>& form1() { return form1_; }
  FormSlot<Saver>& saver() { return saver_; }
  FormSlot<About>& about() { return about_; }
  RestTimer& restTimer() { return restTimer_; }
  RestMedia& restMedia() { return restMedia_; }
  // Counts a protected rest that is still on the screen after the settings window has closed.
  const QTimer& lastRestClock() const { return lastRestClock_; }
  const RestPicturePreparer& restPicturePreparer() const { return preparer_; }
  // Gives the heap's free pages back once start-up, or a rest screen, is over.
  const HeapTrimmer& heapTrimmer() const { return heapTrimmer_; }
  const QString& appFolder() const { return appFolder_; }
  // True when Main found a settings file it could not read: it told the user and unloaded
  // everything, and the program is to end with a failure code instead of running.
  bool refusedToStart() const { return refusedToStart_; }

  // Brings the settings window forward, as a double click on the tray icon does; a later start
  // from the same folder asks for this. Nothing once the user has exited through the window.
  void showSettingsWindow();

  // The tray menu's remembered choices.
  const MenuChoices& menuChoices() const { return choices_; }

  // Where time away is learnt: the session's own sources unless told otherwise before the first
  // tick. Nothing is opened while time away does not count.
  void setIdleSources(IdleSources sources) { idleSources_ = std::move(sources); }
  // The idle source in use: opened once time away counts, closed when it no longer does.
  const IdleSource* idleSource() const { return idleSource_.get(); }
  // How the machine's sleep is learnt: logind's unless told otherwise before the first tick.
  // Opened and closed with the idle source.
  void setSleepWatches(std::function<std::unique_ptr<SleepWatch>()> open) {
    sleepWatches_ = std::move(open);
  }
  const SleepWatch* sleepWatch() const { return sleepWatch_.get(); }

 private:
  void loadSettingsIntoControls();
  void startUpFailed();
  void refuseToStart(const SettingsUnreadable& unreadable);
  // The forms, each made on its first reference.
  std::unique_ptr<Lullet> makeMainWindow();
  std::unique_ptr<Form1> makeWizard();
  std::unique_ptr<Saver> makeRestScreen();
  std::unique_ptr<About> makeAboutWindow();
  RestPicturePreparer::Services preparerServices();
  RestTimer::Services restTimerServices();
  TrayMenu::Actions trayMenuActions();
  // The countdown in the settings window's caption and the tray icon's tooltip, while it is there.
  void setCaption(const QString& caption);
  void setTrayTip(const QString& tip);
  // One tick of the rest clock, from the settings window's timer or the last rest's clock.
  void tick();
  void restScreenClosed();
  void connectTimer(Lullet& main);
  void mainWindowClosed();
  void showHelp();
  // The tray menu's choices.
  void restNow();
  void setWarnBeforeRest(bool warn);
  void setCountTimeAway(bool count);
  void tellChoiceNotKept();
  // Whether the menu offers to count time away: the session has a source, and once opened it
  // answers.
  bool timeAwayAvailable();
  // Time away counted as a rest, as AwayRule decides, before the tick moves the clocks.
  void countTimeAway();
  IdleSource* openedIdleSource();
  void setStartAtLogin(bool start);
  void exitFromTray();
  // Gives or takes back the warning of the next rest, as RestWarning decides.
  void updateRestWarning();
  void withdrawTrayMessage();

  QString appFolder_;
  Dialogs& dialogs_;
  ShellNotifyIcon& shell_;
  MediaCommands& media_;
  RandomSource& random_;
  HelpOpener& help_;
  AppState state_;
  ErrorReporter errors_;
  AtomicFileWriter writer_;
  SettingsFile settings_;
  FormRegistry registry_;
  Units units_;
  TrayRouting trayRouting_;
  FormSlot<Lullet> lullet_;
  FormSlot<Form1> form1_;
  MainWindowPictureSource pictureSource_;
  MainWindowMediaSource mediaSource_;
  // The next rest's picture, decoded ahead of it.
  RestPicturePreparer preparer_;
  FormSlot<Saver> saver_;
  FormSlot<About> about_;
  RestMedia restMedia_;
  RestTimer restTimer_;
  MenuChoices choices_;
  AutostartEntry autostart_;
  TrayMenu trayMenu_;
  RestWarning restWarning_;
  IdleSources idleSources_ = IdleSources::ofSession();
  std::unique_ptr<IdleSource> idleSource_;
  bool idleSourceTried_ = false;  // opened, or found missing, since time away counts
  std::function<std::unique_ptr<SleepWatch>()> sleepWatches_ = openLogindSleepWatch;
  std::unique_ptr<SleepWatch> sleepWatch_;
  AwayRule awayRule_;
  DesktopNotice restNotice_;
  bool trayMessageShown_ = false;  // the warning went to the tray icon's own balloon
  QTimer lastRestClock_;
  HeapTrimmer heapTrimmer_;
  bool refusedToStart_ = false;
};

}  // namespace lullet

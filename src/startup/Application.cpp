#include "startup/Application.h"

#include "base/Dialogs.h"
#include "clock/SecondClock.h"
#include "mainwindow/HelpCommand.h"
#include "mainwindow/HelpFilePath.h"
#include "platform/FileListBox.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "restscreen/RestScreenRules.h"
#include "tray/cSysTray.h"
#include "trayshell/ShellNotifyIcon.h"

#include <QCoreApplication>

namespace lullet {

namespace {

const QString kRestWarningText = QStringLiteral("A rest starts in one minute.");

}  // namespace

Application::Application(QString appFolder, PlatformServices platform, std::function<void()> quit,
                         int settleMs)
    : appFolder_(std::move(appFolder)),
      dialogs_(platform.dialogs),
      shell_(platform.shell),
      media_(platform.media),
      random_(platform.random),
      help_(platform.help),
      errors_(platform.dialogs),
      settings_(settingsPath(appFolder_), writer_),
      registry_(std::move(quit)),
      units_(Units::forScreen(nullptr)),
      trayRouting_(platform.shell.windows()),
      lullet_(registry_, errors_, [this] { return makeMainWindow(); }),
      form1_(registry_, errors_, [this] { return makeWizard(); }),
      pictureSource_(lullet_),
      mediaSource_(lullet_),
      preparer_(preparerServices()),
      saver_(registry_, errors_, [this] { return makeRestScreen(); }),
      about_(registry_, errors_, [this] { return makeAboutWindow(); }),
      restMedia_(RestMedia::Services{state_, saver_, random_, media_, mediaSource_, appFolder_}),
      restTimer_(restTimerServices()),
      choices_(MenuChoices::defaultPath()),
      autostart_(AutostartEntry::defaultFolder(), QCoreApplication::applicationFilePath()),
      trayMenu_(trayMenuActions()),
      restNotice_(kAppTitle, QStringLiteral("local.lullet.Lullet")),
      heapTrimmer_(settleMs) {
  // Once the user has chosen to exit, nothing brings the settings window back.
  lullet_.setRetireOnUnload(true);
  lullet_.setAfterUnload([this] { mainWindowClosed(); });
  saver_.setAfterUnload([this] { restScreenClosed(); });
  // A minute is ample for the largest photo, and short enough not to hold its pixels for long.
  restTimer_.setRestComing(
      [this] {
        preparer_.prepare();
        restMedia_.prepareSound();
      },
      60);
  makeSecondClock(lastRestClock_);
  QObject::connect(&lastRestClock_, &QTimer::timeout, [this] { tick(); });
}

std::unique_ptr<Lullet> Application::makeMainWindow() {
  auto main = std::make_unique<Lullet>(
      Lullet::Services{state_, dialogs_, errors_, settings_, shell_, trayRouting_,
                       [this] { restMedia_.ShowRestScreen(); },
                       [this] { restMedia_.ImageList_Click(); }, [this] { about_.Show(); },
                       [this] { showHelp(); }},
      units_);
  connectTimer(*main);
  main->cSysTray1->setContextMenu(trayMenu_.contextMenu());
  return main;
}

std::unique_ptr<Form1> Application::makeWizard() {
  return std::make_unique<Form1>(
      Form1::Services{state_, dialogs_, errors_, settings_, lullet_, [this] { form1_.Unload(); }},
      units_);
}

std::unique_ptr<Saver> Application::makeRestScreen() {
  auto saver = std::make_unique<Saver>(
      Saver::Services{state_, dialogs_, errors_, pictureSource_, restMedia_}, units_);
  saver->setPreparedPicture([this](const Picture& loaded) { return preparer_.take(loaded); });
  return saver;
}

std::unique_ptr<About> Application::makeAboutWindow() {
  return std::make_unique<About>(About::Services{errors_, [this] { about_.Unload(); }}, units_);
}

RestPicturePreparer::Services Application::preparerServices() {
  return RestPicturePreparer::Services{
      [this] { return CurrentRestPictureKey(pictureSource_, restMedia_.nextPicturePath()); },
      [this] { return mediaSource_.randomChoice(); }};
}

RestTimer::Services Application::restTimerServices() {
  return RestTimer::Services{
      state_,
      [this] { restMedia_.ShowRestScreen(); },
      [this] { saver_.Unload(); },
      [this](const QString& caption) { setCaption(caption); },
      [this](const QString& tip) { setTrayTip(tip); },
      [this](const QString& text) { dialogs_.MsgBox(text, box::Information); }};
}

TrayMenu::Actions Application::trayMenuActions() {
  return TrayMenu::Actions{[this] { showSettingsWindow(); },
                           [this] { restNow(); },
                           [this] { return choices_.warnBeforeRest(); },
                           [this](bool warn) { setWarnBeforeRest(warn); },
                           [this] { return choices_.countTimeAway(); },
                           [this](bool count) { setCountTimeAway(count); },
                           [this] { return timeAwayAvailable(); },
                           [this] { return autostart_.exists(); },
                           [this](bool start) { setStartAtLogin(start); },
                           [this] { exitFromTray(); }};
}

void Application::restNow() {
  errors_.run([this] {
    restTimer_.restNow();
    updateRestWarning();
  });
}

void Application::setWarnBeforeRest(bool warn) {
  if (!choices_.setWarnBeforeRest(warn)) tellChoiceNotKept();
  updateRestWarning();
}

void Application::setCountTimeAway(bool count) {
  if (!choices_.setCountTimeAway(count)) tellChoiceNotKept();
  if (!count) {
    // Off means no source at all; turned on again, it is opened afresh.
    idleSource_.reset();
    sleepWatch_.reset();
    idleSourceTried_ = false;
  }
}

void Application::tellChoiceNotKept() {
  dialogs_.MsgBox(QStringLiteral("Lullet could not remember this choice in %1; it holds until "
                                 "Lullet ends.")
                      .arg(choices_.path()),
                  box::Information);
}

bool Application::timeAwayAvailable() {
  if (!choices_.countTimeAway()) return idleSources_.offered && idleSources_.offered();
  const IdleSource* source = openedIdleSource();
  return source && source->available();
}

IdleSource* Application::openedIdleSource() {
  if (!idleSourceTried_) {
    idleSourceTried_ = true;
    if (idleSources_.open) idleSource_ = idleSources_.open();
    if (sleepWatches_) sleepWatch_ = sleepWatches_();
  }
  return idleSource_.get();
}

void Application::countTimeAway() {
  const bool enabled = choices_.countTimeAway();
  std::optional<qint64> idleMs;
  qint64 sleptMs = 0;
  if (enabled) {
    IdleSource* source = openedIdleSource();
    if (source && source->available()) idleMs = source->idleMs();
    if (sleepWatch_) sleptMs = sleepWatch_->takeSleptMs();
  }
  // The sources count real milliseconds, the rest times seconds of the clock.
  if (idleMs) *idleMs = *idleMs * 1000 / secondClockMs();
  sleptMs = sleptMs * 1000 / secondClockMs();
  const AwayRule::Step step = awayRule_.next(AwayRule::Tick{
      enabled, state_.Resting == kTrue, state_.RestForMinutes * 60, idleMs, sleptMs});
  switch (step.action) {
    case AwayRule::Action::RestartWork:
      restTimer_.restartWork();
      break;
    case AwayRule::Action::AdvanceRest:
      restTimer_.advanceRest(step.restSeconds);
      break;
    case AwayRule::Action::None:
      break;
  }
}

void Application::setStartAtLogin(bool start) {
  const QString failure = start ? autostart_.write() : autostart_.remove();
  if (!failure.isEmpty()) dialogs_.MsgBox(failure, box::Critical);
}

void Application::exitFromTray() {
  // The close box's way: the same question, and in protected mode the same rules.
  errors_.run([this] { lullet_.Unload(unload_mode::ControlMenu); });
}

void Application::updateRestWarning() {
  switch (restWarning_.next(choices_.warnBeforeRest(), state_.Resting == kTrue,
                            RestTimer::secondsUntilRest(state_, state_),
                            state_.RestAfterMinutes * 60)) {
    case RestWarning::Step::Warn:
      restNotice_.show(kAppTitle, kRestWarningText, [this] {
        // No notification service: the tray icon's own message says it.
        Lullet* main = lullet_.loaded();
        trayMessageShown_ = main && main->cSysTray1->showMessage(kAppTitle, kRestWarningText);
      });
      break;
    case RestWarning::Step::Withdraw:
      restNotice_.withdraw();
      withdrawTrayMessage();
      break;
    case RestWarning::Step::None:
      break;
  }
}

void Application::withdrawTrayMessage() {
  if (!trayMessageShown_) return;
  trayMessageShown_ = false;
  if (Lullet* main = lullet_.loaded()) main->cSysTray1->showMessage(QString(), QString());
}

void Application::setCaption(const QString& caption) {
  if (Lullet* main = lullet_.loaded()) main->setCaption(caption);
}

void Application::setTrayTip(const QString& tip) {
  if (Lullet* main = lullet_.loaded()) main->setTrayTip(tip);
}

void Application::tick() {
  errors_.run([this] {
    // Ticks that come while the machine goes to sleep count nothing: the sleep is counted on
    // waking, by the time it lasted.
    if (choices_.countTimeAway() && sleepWatch_ && sleepWatch_->holding()) return;
    // First, so that an absence that has lasted a rest's length spares the user the rest that
    // this very tick would start.
    countTimeAway();
    restTimer_.Timer1_Timer();
    updateRestWarning();
  });
}

void Application::restScreenClosed() {
  lastRestClock_.stop();
  preparer_.drop();
  heapTrimmer_.trimSoon();
}

void Application::showHelp() {
  Lullet* main = lullet_.loaded();
  ShowHelp(HelpFilePath(appFolder_), main ? main->Caption() : kAppTitle, dialogs_, help_);
}

void Application::connectTimer(Lullet& main) {
  QObject::connect(&main, &Lullet::Timer1_Timer, &main, [this] { tick(); });
}

void Application::mainWindowClosed() {
  if (!saver_.isLoaded()) return;
  if (RestScreenCloseRefused(state_)) {
    // A protected rest still ends on time, and the program with it.
    lastRestClock_.start();
  } else {
    // Anything else on the rest screen closes with the program.
    saver_.Unload();
  }
}

void Application::Main() {
  state_.ShowCountdown = kTrue;
  Lullet& main = lullet_.get();  // created here, hidden
  main.Timer1->start();
  main.ImageList->setPattern(QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif"));
  main.ImageList->setPath(appFolder_);
  main.SoundList->setPath(appFolder_);

  // Any failure from here on means the settings can't be used: treat it as a first run. Not so
  // a file that is there but can't be read: it may hold protected mode and a password, which the
  // wizard's save would overwrite.
  try {
    loadSettingsIntoControls();
  } catch (const SettingsUnreadable& unreadable) {
    refuseToStart(unreadable);
  } catch (const std::exception&) {
    startUpFailed();
  }
  heapTrimmer_.trimSoon();
}

void Application::loadSettingsIntoControls() {
  settings_.LoadSettings(state_);
  if (!settings_.plainPasswordRewriteFailure().isEmpty()) {
    // The settings are fine; only the old plain text stays on disk until a save succeeds.
    dialogs_.MsgBox(QStringLiteral("The password in %1 is kept as plain text, and Lullet could "
                                   "not replace it with its hash:\n\n%2\n\nIt stays there "
                                   "until the settings are saved.")
                        .arg(settings_.path(), settings_.plainPasswordRewriteFailure()),
                    box::Information);
  }
  Lullet& main = lullet_.get();
  state_.Loading = kTrue;
  main.VScroll1->setMax(59);
  main.VScroll1->setMin(1);
  main.VScroll2->setMax(59);
  main.VScroll2->setMin(1);
  main.VScroll1->setValueChecked(state_.RestAfterMinutes);
  main.VScroll2->setValueChecked(state_.RestForMinutes);
  main.RestFor->setText(QString::number(state_.RestForMinutes));
  main.RestAfter->setText(QString::number(state_.RestAfterMinutes));
  state_.Loading = kFalse;
  main.Show();
}

void Application::refuseToStart(const SettingsUnreadable& unreadable) {
  dialogs_.MsgBox(QStringLiteral("Lullet could not read its settings file %1: %2.\n\nThe file "
                                 "is left as it is. Lullet will now close; make the file "
                                 "readable, or move it away to start afresh.")
                      .arg(unreadable.path(), unreadable.reason()),
                  box::Critical);
  refusedToStart_ = true;
  // The settings window goes without its exit question, and the tray icon and the timer with it;
  // nothing brings them back.
  if (Lullet* main = lullet_.loaded()) {
    int cancel = 0;
    main->Form_Unload(cancel);
  }
  lullet_.retire();
}

void Application::startUpFailed() {
  state_.Loading = kFalse;
  state_.RestAfterMinutes = 30;
  state_.RestForMinutes = 1;
  form1_.Show();
}

void Application::showSettingsWindow() {
  errors_.run([this] {
    if (Lullet* main = lullet_.loaded()) main->cSysTray1_MouseDblClick(1, 0);
  });
}

}  // namespace lullet

#include "base/HeapTrimmer.h"
#include "base/ProcessEnd.h"
#include "base/RandomSource.h"
#include "desktop/DisplayCheck.h"
#include "desktop/PlatformChoice.h"
#include "instance/InstanceChannel.h"
#include "instance/InstanceKey.h"
#include "instance/InstanceLock.h"
#include "platform/AppIcon.h"
#include "platform/QtDialogs.h"
#include "platform/QtHelpOpener.h"
#include "sound/QtMediaCommands.h"
#include "startup/Application.h"
#include "startup/InstanceStart.h"
#include "startup/ProgramFolder.h"
#include "trayshell/QtShellNotifyIcon.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace {

// One Lullet per program folder: takes the folder's lock, or hands over to the one that holds it.
lullet::StartChoice chooseStart(lullet::InstanceLock& lock, const lullet::InstanceKey& key) {
  QElapsedTimer clock;
  clock.start();
  return lullet::InstanceStart({[&] { return lock.tryAcquire(key.lockFiles); },
                                [&](int timeoutMs) {
                                  return lullet::askRunningProgramToShow(key.socketName, timeoutMs);
                                },
                                [&] { return clock.elapsed(); },
                                [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }})
      .choose();
}

// The whole program: returns its exit status once its windows, tray icon and listener are gone
// and everything it keeps is written.
int runLullet(int argc, char* argv[]) {
  lullet::MapLargeBlocks();
  // In a Wayland session the program runs on XWayland when that answers (ChooseQtPlatform says
  // why); otherwise the toolkit chooses as usual.
  bool platformChosen = false;
  const QByteArray platform = lullet::ChooseQtPlatform(lullet::CurrentSessionEnvironment());
  if (!platform.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", platform);
    platformChosen = lullet::canReachDisplay();
    if (!platformChosen) qunsetenv("QT_QPA_PLATFORM");
  }
  if (!lullet::haveGraphicalDisplay()) {
    std::fprintf(stderr, "%s\n", qPrintable(lullet::noDisplayMessage()));
    return 1;
  }
  if (!lullet::canReachDisplay()) {
    std::fprintf(stderr, "%s\n", qPrintable(lullet::unreachableDisplayMessage()));
    return 1;
  }

  QApplication qtApp(argc, argv);
  lullet::InstallAppIcon();
  // Programs started from Lullet (the help's browser) choose their own platform.
  if (platformChosen) qunsetenv("QT_QPA_PLATFORM");
  QApplication::setApplicationName(QStringLiteral("Lullet"));
  // The id of the desktop entry (data/): docks and task switchers match windows to it by this on
  // Wayland, and by the window class, "Lullet" from the name above, on X11.
  QGuiApplication::setDesktopFileName(QStringLiteral("local.lullet.Lullet"));
  // The program lives in the tray with its windows hidden; it ends when its last form unloads.
  QApplication::setQuitOnLastWindowClosed(false);

  // From the kernel's bytes: Qt's own answer is another folder, or the current one, when the
  // folder's name is not UTF-8.
  QString appFolder = lullet::programFolder();
  if (appFolder.isEmpty()) appFolder = QCoreApplication::applicationDirPath();

  // Before any window or tray icon exists, so that a second start shows nothing of its own.
  const lullet::InstanceKey key = lullet::instanceKeyFor(appFolder);
  lullet::InstanceLock lock;
  switch (chooseStart(lock, key)) {
    case lullet::StartChoice::Run:
      break;
    case lullet::StartChoice::HandedOver:
      return 0;
    case lullet::StartChoice::NoAnswer:
      std::fprintf(stderr, "Lullet is already running from %s but does not answer.\n",
                   qPrintable(QDir::toNativeSeparators(appFolder)));
      return 0;
  }

  lullet::QtDialogs dialogs;
  lullet::QtShellNotifyIcon shell;
  lullet::QtMediaCommands media(dialogs, appFolder);
  lullet::SeededRandom random;
  lullet::QtHelpOpener help;
  lullet::Application app(appFolder, {dialogs, shell, media, random, help}, [] {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  // Later starts from this folder ask for the settings window; requests wait for the event loop.
  lullet::InstanceListener listener([&app] { app.showSettingsWindow(); });
  if (lock.isHeld() && key.socketName.isEmpty())
    std::fprintf(stderr,
                 "Lullet has no folder of its own for its socket (no XDG_RUNTIME_DIR, and no "
                 "private folder in the temporary folder); a second start won't find it.\n");
  else if (lock.isHeld() && !listener.listen(key.socketName))
    std::fprintf(stderr, "Lullet can't listen on %s; a second start won't find it.\n",
                 qPrintable(key.socketName));
  app.errors().run([&app] { app.Main(); });
  // The user has been told why (an unreadable settings file); nothing is left running.
  if (app.refusedToStart()) return 1;
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) { lullet::EndProcess(runLullet(argc, argv)); }

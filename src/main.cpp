#include "platform/DisplayCheck.h"
#include "platform/QtDialogs.h"
#include "platform/QtHelpOpener.h"
#include "platform/RandomSource.h"
#include "platform/sound/QtMediaCommands.h"
#include "platform/tray/QtShellNotifyIcon.h"
#include "startup/Application.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (!lullet::haveGraphicalDisplay()) {
    std::fprintf(stderr, "%s\n", qPrintable(lullet::noDisplayMessage()));
    return 1;
  }
  if (!lullet::canReachDisplay()) {
    std::fprintf(stderr, "%s\n", qPrintable(lullet::unreachableDisplayMessage()));
    return 1;
  }

  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lullet"));
  // The program lives in the tray with its windows hidden; it ends when its last form unloads.
  QApplication::setQuitOnLastWindowClosed(false);

  lullet::QtDialogs dialogs;
  lullet::QtShellNotifyIcon shell;
  lullet::QtMediaCommands media(dialogs);
  lullet::SeededRandom random;
  lullet::QtHelpOpener help;
  lullet::Application app(
      QCoreApplication::applicationDirPath(), {dialogs, shell, media, random, help},
      [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
  app.errors().run([&app] { app.Main(); });
  // The user has been told why (an unreadable settings file); nothing is left running.
  if (app.refusedToStart()) return 1;
  return QApplication::exec();
}

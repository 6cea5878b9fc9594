#pragma once

#include "platform/QtHelpOpener.h"
#include "startup/Application.h"
#include "support/RecordingMedia.h"
#include "support/ScriptedDialogs.h"
#include "support/TempAppFolder.h"
#include "unit/tray/RecordingShell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUrl>

#include <memory>

namespace lullet::test {

// The whole program as the start-up tests run it: in a program folder of its own, with dialogs
// that answer from a script, media and a tray shell that record what they are asked, a help
// opener that opens nothing and draws that come from a script. A test class derives from it
// after QObject, calls freshFolder() in init() and stop() in cleanup().
class ApplicationFixture {
 protected:
  std::unique_ptr<TempAppFolder> folder;
  std::unique_ptr<ScriptedDialogs> dialogs;
  RecordingMedia media;
  RecordingShell shell;
  QtHelpOpener help{[](const QUrl&) { return false; }};
  ScriptedRandom random;
  std::unique_ptr<Application> app;
  int quits = 0;  // how often the program asked the event loop to end

  // An empty program folder and dialogs that have shown nothing yet.
  void freshFolder() {
    folder = std::make_unique<TempAppFolder>();
    dialogs = std::make_unique<ScriptedDialogs>();
    quits = 0;
  }

  // Starts the program from its folder as its entry point does.
  void start(int settleMs = Application::kSettleMs) {
    app = std::make_unique<Application>(
        folder->path(), PlatformServices{*dialogs, shell, media, random, help}, [this] { ++quits; },
        settleMs);
    app->Main();
  }

  Lullet& main() { return app->lullet().get(); }

  // Ends the program and deletes what its windows left to be deleted later, so that none of it
  // reaches the next test.
  void stop() {
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace lullet::test

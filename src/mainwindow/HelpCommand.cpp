#include "mainwindow/HelpCommand.h"

#include "base/Dialogs.h"
#include "base/HelpOpener.h"
#include "base/RuntimeError.h"

#include <exception>

namespace lullet {

void ShowHelp(const QString& helpFilePath, const QString& currentCaption, Dialogs& dialogs,
              HelpOpener& opener) {
  if (helpFilePath.isEmpty()) {
    dialogs.MsgBox(QStringLiteral("Unable to display Help Contents. There is no Help associated "
                                  "with this project."),
                   box::Information, currentCaption);
    return;
  }
  // Every failure to open the help is the user's to read, never an error that escapes.
  QString failure;
  try {
    opener.openHelpIndex(helpFilePath);
  } catch (const RuntimeError& e) {
    failure = e.description();
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  if (!failure.isNull()) dialogs.MsgBox(failure, box::OkOnly, kAppTitle);
}

}  // namespace lullet

/*
 * Turns the settings window's two option buttons into the flags the rest screen asks for, looking
 * the window up on each call.
 */
#include "startup/MainWindowPictureSource.h"

#include "mainwindow/MainWindow.h"

#include <QRadioButton>

namespace lullet {

Int16 MainWindowPictureSource::centerImage() {
  Lullet* main = mainWindow_.tryGet();
  // Without a window the picture is centred.
  return !main || main->Option1->isChecked() ? kTrue : kFalse;
}

Int16 MainWindowPictureSource::wallpaperImage() {
  Lullet* main = mainWindow_.tryGet();
  return main && main->Option2->isChecked() ? kTrue : kFalse;
}

}  // namespace lullet

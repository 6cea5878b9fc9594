#include "startup/MainWindowPictureSource.h"

#include "mainwindow/MainWindow.h"
#include "platform/FileListBox.h"

#include <QRadioButton>

namespace lullet {

QString MainWindowPictureSource::imageFolder() {
  Lullet* main = mainWindow_.tryGet();
  return main ? main->ImageList->Path() : QString();
}

QString MainWindowPictureSource::imageFileName() {
  Lullet* main = mainWindow_.tryGet();
  return main ? main->ImageList->FileName() : QString();
}

Int16 MainWindowPictureSource::centerImage() {
  Lullet* main = mainWindow_.tryGet();
  return !main || main->Option1->isChecked() ? kTrue : kFalse;
}

Int16 MainWindowPictureSource::wallpaperImage() {
  Lullet* main = mainWindow_.tryGet();
  return main && main->Option2->isChecked() ? kTrue : kFalse;
}

}  // namespace lullet

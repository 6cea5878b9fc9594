/*
 * Answers the rest's questions about pictures and sounds from the settings window's list boxes.
 * Each list method goes through listBox, which looks the window up again on each call, so once the
 * window is gone they give 0, an empty name or no selection rather than follow a stale pointer.
 */
#include "startup/MainWindowMediaSource.h"

#include "mainwindow/MainWindow.h"
#include "platform/FileListBox.h"

#include <QCheckBox>

namespace lullet {

FileListBox* MainWindowMediaSource::listBox(List list) {
  Lullet* main = mainWindow_.tryGet();
  if (!main) return nullptr;
  return list == List::Pictures ? main->ImageList : main->SoundList;
}

int MainWindowMediaSource::count(List list) {
  const FileListBox* box = listBox(list);
  return box ? box->ListCount() : 0;
}

QString MainWindowMediaSource::selectedName(List list) {
  const FileListBox* box = listBox(list);
  return box ? box->FileName() : QString();
}

QString MainWindowMediaSource::name(List list, int index) {
  const FileListBox* box = listBox(list);
  return box ? box->List(index) : QString();
}

void MainWindowMediaSource::select(List list, int index) {
  if (FileListBox* box = listBox(list)) box->setListIndex(index);
}

bool MainWindowMediaSource::randomChoice() {
  const Lullet* main = mainWindow_.tryGet();
  // A partly checked box does not count as random.
  return main && main->Check1->checkState() == Qt::Checked;
}

}  // namespace lullet

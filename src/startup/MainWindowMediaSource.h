#pragma once

#include "platform/FormSlot.h"
#include "rest/RestMediaSource.h"

namespace lullet {

class FileListBox;
class Lullet;

// Reads and selects the rest's picture and sound in the settings window's lists. Once the user
// has exited that window it is gone for good: the lists are empty and nothing is random.
class MainWindowMediaSource final : public RestMediaSource {
 public:
  explicit MainWindowMediaSource(FormSlot<Lullet>& mainWindow) : mainWindow_(mainWindow) {}

  int count(List list) override;
  QString selectedName(List list) override;
  QString name(List list, int index) override;
  void select(List list, int index) override;
  bool randomChoice() override;

 private:
  FileListBox* listBox(List list);

  FormSlot<Lullet>& mainWindow_;
};

}  // namespace lullet
